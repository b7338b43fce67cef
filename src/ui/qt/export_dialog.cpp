/*
 * Asks for an export file with Qt's save dialog, one name filter for each entry of kExportChoices.
 * It returns the path as file system bytes together with the chosen format.
 */
#include "ui/qt/export_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include "text/ui_text.h"

namespace halvane {
namespace {

QString NameFilter(const ExportChoice& choice) {
  // A description shown as Text with extension .txt gives "Text (*.txt)".
  return QString::fromUtf8(Tr(choice.description)) + QStringLiteral(" (*") +
         QString::fromLatin1(choice.extension) + QLatin1Char(')');
}

}  // namespace

std::optional<ExportTarget> AskExportTarget(QWidget* parent) {
  QStringList filters;
  for (const ExportChoice& choice : kExportChoices)
    filters.append(NameFilter(choice));
  // The first choice's filter is preselected, matching the suggested name's extension.
  QString chosenFilter = filters.front();
  const QString suggested = QDir::home().filePath(QString::fromLatin1(kExportDefaultName) +
                                                  QString::fromLatin1(kExportChoices[0].extension));
  QString path =
      QFileDialog::getSaveFileName(parent, QString::fromUtf8(Tr(kExportDialogTitle)), suggested,
                                   filters.join(QStringLiteral(";;")), &chosenFilter);
  if (path.isEmpty())
    return std::nullopt;
  // The filter text the dialog gives back picks the format; a text that matches no filter keeps
  // the first choice.
  const ExportChoice* chosen = &kExportChoices[0];
  for (const ExportChoice& choice : kExportChoices)
    if (NameFilter(choice) == chosenFilter)
      chosen = &choice;
  // Case is ignored, so a name ending in .TXT keeps its own extension and gets no second one.
  if (!path.endsWith(QString::fromLatin1(chosen->extension), Qt::CaseInsensitive))
    path += QString::fromLatin1(chosen->extension);
  // The name's own bytes, as the file system holds them.
  return ExportTarget{QFile::encodeName(path).toStdString(), chosen->format};
}

}  // namespace halvane
