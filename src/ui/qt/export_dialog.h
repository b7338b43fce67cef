#pragma once
#include <QWidget>
#include <optional>

#include "app/export_file.h"

namespace halvane {

// The save dialog of "导出…": a name filter per format; a name without the chosen format's
// extension gets it. None when the user cancels.
std::optional<ExportTarget> AskExportTarget(QWidget* parent);

}  // namespace halvane
