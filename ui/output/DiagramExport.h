// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TForm1;

// Saving the diagram from the main window, without touching its layout: a context menu on
// the chronogram area ("Enregistrer l'image…", "Exporter les signaux…") and the shortcuts
// Ctrl+S and Ctrl+E. Both are available when "Copie presse papiers" is; the signals only
// once a command has started a run. A file dialog chooses the file and its extension the
// format; a file that cannot be written is reported in a message box.
void InstallDiagramExport(TForm1& window);
