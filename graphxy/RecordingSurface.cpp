// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphxy/RecordingSurface.h"

// Keeps a copy of each drawing call while handing the call on to the target, if one is set. Every
// operation goes through Keep, which stores it until the limit is reached; it then frees the whole
// record and refuses more until Clear, though the target still gets each call. ReplayOn walks the
// record in order and draws it on another surface. Texts and fonts sit in their own list, and an
// operation refers to them by index.
bool TRecordingSurface::Keep(const Operation& operation) {
    if (!complete_) {
        return false;
    }
    if (operations_.size() >= MaxOperations) {
        operations_.clear();
        operations_.shrink_to_fit();
        texts_.clear();
        texts_.shrink_to_fit();
        complete_ = false;
        return false;
    }
    operations_.push_back(operation);
    return true;
}

void TRecordingSurface::FillRect(long long x1, long long y1, long long x2, long long y2,
                                 TColor color) {
    Keep({Kind::Fill, x1, y1, x2, y2, color, TPen{}, 0});
    if (target_ != nullptr) {
        target_->FillRect(x1, y1, x2, y2, color);
    }
}

void TRecordingSurface::Line(QPoint from, QPoint to, const TPen& pen) {
    Keep({Kind::Line, from.x(), from.y(), to.x(), to.y(), 0, pen, 0});
    if (target_ != nullptr) {
        target_->Line(from, to, pen);
    }
}

void TRecordingSurface::Text(int x, int y, const QString& text, const TFont& font,
                             TColor background) {
    // The index is taken before the push, so it names the slot about to be filled. Adding words
    // only when Keep accepts keeps both lists in step.
    if (Keep({Kind::Text, x, y, 0, 0, background, TPen{}, texts_.size()})) {
        texts_.push_back({text, font});
    }
    if (target_ != nullptr) {
        target_->Text(x, y, text, font, background);
    }
}

void TRecordingSurface::Clear() {
    operations_.clear();
    texts_.clear();
    complete_ = true;
}

void TRecordingSurface::ReplayOn(TSurface& surface) const {
    // Segments drawn one after the other, each from where the last ended, with one pen (a
    // waveform extended sample by sample) are drawn again as one line.
    std::vector<QPoint> run;
    TPen runPen;
    const auto flush = [&] {
        if (run.size() >= 2) {
            surface.Polyline(run, runPen);
        }
        run.clear();
    };
    for (const Operation& o : operations_) {
        if (o.What == Kind::Line) {
            const QPoint from(static_cast<int>(o.X1), static_cast<int>(o.Y1));
            const QPoint to(static_cast<int>(o.X2), static_cast<int>(o.Y2));
            // A dotted segment never continues a run, since each Line call starts its dots afresh.
            // Segments (0,0)-(5,2) and (5,2)-(9,2) with one solid pen become a single run of three
            // points.
            const bool continues = !run.empty() && run.back() == from &&
                                   o.Pen.Color == runPen.Color && o.Pen.Width == runPen.Width &&
                                   o.Pen.Style == runPen.Style && o.Pen.Style == TPenStyle::Solid;
            if (!continues) {
                flush();
                run.push_back(from);
                runPen = o.Pen;
            }
            run.push_back(to);
            continue;
        }
        // Pending segments go out before a fill or text, so that whatever was drawn later still
        // covers them.
        flush();
        if (o.What == Kind::Fill) {
            surface.FillRect(o.X1, o.Y1, o.X2, o.Y2, o.Color);
        } else {
            const Words& words = texts_[o.Text];
            surface.Text(static_cast<int>(o.X1), static_cast<int>(o.Y1), words.Text, words.Font,
                         o.Color);
        }
    }
    // A record that ends in lines still has its last run waiting here.
    flush();
}
