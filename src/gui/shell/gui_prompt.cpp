/*
 * Implements the core's Prompt with Qt: message boxes titled with the program's name, the file
 * dialogs and the program's own dialogs, each opened over parent_. parent_ is a QPointer, so once
 * that window is destroyed the boxes open with no parent instead of a dangling one. The free
 * helpers turn the core's filter string into a Qt file-dialog filter, add a default extension to
 * saved names, and close the window or quit the application once the current command has returned.
 */
#include "gui/shell/gui_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "gui/design/design_dialogs.h"
#include "gui/files/preferences_dialog.h"
#include "core/session/session.h"
#include "gui/field/conversion_dialogs.h"
#include "gui/laser/serial_setup_dialog.h"
#include "gui/common/qt_text.h"

namespace tarnwick {

namespace {

QString title() {
    return QString::fromUtf8(kProgramName);
}
// A message's text as a box shows it: its lines may end in CR LF or in a
// carriage return alone, and the box breaks lines at line feeds only.
QString boxText(const std::string& s) {
    QString text = qs(s);
    // CR LF must be replaced first; replacing lone CRs first would turn each CR LF into two line
    // feeds. "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

void GuiPrompt::error(const std::string& text) {
    QMessageBox::critical(parent_, title(), boxText(text));
}

void GuiPrompt::warning(const std::string& text) {
    QMessageBox::warning(parent_, title(), boxText(text));
}

void GuiPrompt::information(const std::string& text) {
    QMessageBox::information(parent_, title(), boxText(text));
}

bool GuiPrompt::confirm(const std::string& text) {
    // True only for Yes, which is also the default button.
    return QMessageBox::question(parent_, title(), boxText(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

Answer GuiPrompt::confirmOrCancel(const std::string& text) {
    switch (QMessageBox::question(parent_, title(), boxText(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Cancel, and any other result such as closing the box, counts as Cancel.
        default:
            return Answer::Cancel;
    }
}

void GuiPrompt::beep() {
    QApplication::beep();
}

std::optional<std::string> GuiPrompt::chooseOpenFile(const FileChoice& choice) {
    const QString name = QFileDialog::getOpenFileName(parent_, QStringLiteral("Open"), qs(choice.proposedName),
                                                      dialogFilter(choice.filter));
    // An empty name means the user cancelled the dialog.
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
}

std::optional<std::string> GuiPrompt::chooseSaveFile(const FileChoice& choice) {
    // Save As asks itself before a file is overwritten; an export leaves
    // the question to the dialog.
    const QString name = QFileDialog::getSaveFileName(
        parent_, QStringLiteral("Save As"), qs(choice.proposedName), dialogFilter(choice.filter), nullptr,
        choice.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return std::nullopt;
    // Only saved names get the default extension; opened names are returned as chosen.
    return withDefaultExtension(name, choice.defaultExtension).toStdString();
}

void GuiPrompt::showPreferences(Preferences& prefs) {
    showPreferencesDialog(parent_, prefs);
}

bool GuiPrompt::showSectorSlope(SectorSlopeForm& form) {
    return showSectorSlopeDialog(parent_, form);
}

void GuiPrompt::showSectorInfo(const SectorInfoForm& form) {
    showSectorInfoDialog(parent_, form);
}

bool GuiPrompt::showPartialStation(PartialStationForm& form) {
    return showPartialStationDialog(parent_, form);
}

bool GuiPrompt::showSetElevation(SetElevationForm& form) {
    return showSetElevationDialog(parent_, form);
}

bool GuiPrompt::showConvertData(ConvertDataForm& form) {
    return showConvertDataDialog(parent_, form);
}

bool GuiPrompt::showLaserAdjustment(LaserAdjustmentForm& form) {
    return showLaserAdjustmentDialog(parent_, form);
}

void GuiPrompt::showRatioCheck(const RatioCheckForm& form) {
    showRatioCheckDialog(parent_, form);
}

void GuiPrompt::showSerialSetup(SerialSetupForm& form) {
    showSerialSetupDialog(parent_, *this, form);
}

void GuiPrompt::endProgram() {
    closeWhenIdle(parent_);
}

void closeWhenIdle(QWidget* window) {
    // Queued: the command that ends the program is still running, inside
    // the slot of a button or of the window's first activation.
    if (window)
        QMetaObject::invokeMethod(
            window, [window] { window->close(); }, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), "quit", Qt::QueuedConnection);
}

// For "Field files|*.fld;*.txt|All|*.*" the parts are description, pattern, description, pattern.
// The result is "Field files (*.fld *.txt);;All (*.*)".
QString dialogFilter(const std::string& filter) {
    const QStringList parts = qs(filter).split(QLatin1Char('|'));
    QStringList descriptions;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i];
        // A pair with an empty description is dropped along with its pattern.
        if (description.isEmpty()) continue;
        // Qt reads the pattern from the parentheses of the description.
        if (!description.contains(QLatin1Char('(')) && i + 1 < parts.size())
            description +=
                QStringLiteral(" (%1)").arg(QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
        descriptions << description;
    }
    return descriptions.join(QStringLiteral(";;"));
}

QString withDefaultExtension(const QString& path, const std::string& extension) {
    // QFileInfo looks only at the file name, so "plan" with "pdf" becomes "plan.pdf", while
    // "plan.pdf" and an empty extension leave the path unchanged.
    if (extension.empty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QLatin1Char('.') + qs(extension);
}

}  // namespace tarnwick
