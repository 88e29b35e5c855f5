// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// A panel whose lines of text, each centred, scroll upwards through it, one pixel every
// Interval milliseconds while it is active. Cycled: once the last line has left the top,
// the text comes in again from the bottom. Each activation starts from the first line.
class ScrollingPanel : public QWidget {
    Q_OBJECT
public:
    explicit ScrollingPanel(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    const QStringList& Lines() const { return lines_; }
    void SetColor(const QColor& color);
    void SetInterval(int ms) { timer_.setInterval(ms); }
    int Interval() const { return timer_.interval(); }
    void SetCycled(bool cycled) { cycled_ = cycled; }
    bool Cycled() const { return cycled_; }

    void SetActive(bool active);
    bool Active() const { return timer_.isActive(); }

    // Top of the first line, in panel pixels; decreases by one at each step.
    int TextTop() const { return textTop_; }
    int LineHeight() const;
    void Step();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int StartTop() const;

    QStringList lines_;
    QTimer timer_;
    bool cycled_ = true;
    int textTop_ = 0;
};
