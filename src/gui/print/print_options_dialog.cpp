/*
 * Builds the Print Options dialog at a fixed size scaled to the user's font, and moves values
 * between its controls and the PrintOptionsForm it holds by reference. showForm copies the form
 * into the controls and takeForm copies them back; run calls both around exec. Preview, Save as
 * PDF and leaving the page header box each take the form before calling their handler, so the
 * handler sees the choices as they stand on screen. The view radio buttons never write the form
 * directly: chooseView passes the choice to the session, then checks whichever button the form
 * ended up with.
 */
#include "gui/print/print_options_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>

#include "core/files/field_file.h"
#include "gui/common/command_guard.h"
#include "gui/common/qt_text.h"

namespace tarnwick {

namespace {

// The dialog keeps the proportions of its 387 x 364 design, scaled up as far
// as the user's font needs: the widest check box text must fit.
double scaleFor(const QFontMetrics& fm) {
    // The text's advance plus 24 pixels, against the 233 design units the check box is given. If
    // the text measures 250 pixels, needed is 274 and the scale is about 1.176, so the dialog
    // becomes 455 x 428. A font narrower than the design gives 1, so the dialog never shrinks
    // below 387 x 364.
    const double needed = fm.horizontalAdvance(QStringLiteral("Old Elevations, New Elevations, Cuts & Fills")) + 24;
    return std::max(1.0, needed / 233.0);
}

}  // namespace

PrintOptionsDialog::PrintOptionsDialog(Session& session, PrintOptionsForm& form, Handlers handlers, QWidget* parent)
    : QDialog(parent), session_(session), form_(form), handlers_(std::move(handlers)) {
    setObjectName(QStringLiteral("TPrintDialog"));
    setWindowTitle(QStringLiteral("Print Options"));
    const double k = scaleFor(fontMetrics());
    // Rounds to the nearest pixel: with a scale of 1.5, a design value of 25 gives 37.5 + 0.5,
    // truncated to 38.
    auto px = [k](int v) { return static_cast<int>(v * k + 0.5); };
    // Returns the widget as its own type, so the caller can store it straight into a typed member.
    auto placed = [&](auto* w, const char* name, int x, int y, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(px(x), px(y), px(width), px(height));
        return w;
    };
    // A label ends just left of the control it names.
    auto label = [&](const char* name, const char* text, int y, int controlX) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label starts at design x 10 and is controlX - 14 wide. For a control at 120 it
        // covers 10 to 116, leaving 4 units before the control.
        l->setGeometry(px(10), px(y), px(controlX - 14), px(21));
        return l;
    };
    auto frame = [&](int x, int y, int w, int h) {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
        f->setGeometry(px(x), px(y), px(w), px(h));
    };
    // Fixed because every control is placed at an absolute, scaled position; a resized dialog
    // would not move them.
    setFixedSize(px(387), px(364));
    frame(8, 0, 369, 325);
    frame(26, 8, 336, 137);

    label("Label4", "Print Options:", 22, 128);
    full_ = placed(new QRadioButton(QStringLiteral("Full Field Design"), this), "RadioButton4", 128, 24, 112, 17);
    sector_ = placed(new QRadioButton(QStringLiteral("Sector Design"), this), "RadioButton5", 240, 24, 110, 17);
    auto* view = new QButtonGroup(this);
    view->addButton(full_);
    view->addButton(sector_);
    // clicked rather than toggled: setChecked in showForm and chooseView does not emit clicked, so
    // only a user's click reaches chooseView.
    connect(full_, &QRadioButton::clicked, this, [this] { chooseView(false); });
    connect(sector_, &QRadioButton::clicked, this, [this] { chooseView(true); });

    yardbook_ = placed(new QCheckBox(QStringLiteral("Yardbook Only"), this), "CheckBox_CS", 129, 48, 200, 17);
    old_ = placed(new QCheckBox(QStringLiteral("Old Elevations Only"), this), "CheckBox_OE", 129, 65, 200, 17);
    fresh_ =
        placed(new QCheckBox(QStringLiteral("NEW Elevations Only"), this), "CheckBox_NewElevations", 129, 83, 200, 17);
    // "&&" shows one ampersand.
    all_ = placed(new QCheckBox(QStringLiteral("Old Elevations, New Elevations, Cuts && Fills"), this), "CheckBox_All",
                  129, 101, 233, 17);
    shrink_ = placed(new QCheckBox(QStringLiteral("Shrink to Fit on One Page"), this), "CheckBox_ShrinkPrint", 128, 119,
                     200, 17);

    label("Label1", "Field Name:", 160, 120);
    fieldName_ = placed(new QLineEdit(this), "AdvEditFldName", 120, 160, 230, 21);
    label("Label2", "Customer Name:", 186, 120);
    customer_ = placed(new QLineEdit(this), "AdvEditCustName", 120, 186, 230, 21);
    // Commas would break the field file's header line: they become blanks as they are typed.
    for (QLineEdit* e : {fieldName_, customer_})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // setText does not emit textEdited, so the replacement does not run this handler
            // again. Text set by showForm is also never filtered here. The text is set only when
            // it actually changed.
            const QString safe = qs(headerSafeName(t.toStdString()));
            if (safe != t) e->setText(safe);
        });
    label("Label3", "Page Header:", 214, 120);
    header_ = placed(new QPlainTextEdit(this), "Memo1", 120, 214, 230, 68);
    header_->setToolTip(QStringLiteral("You can change this page header"));
    header_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Set as the document's default option, so every line of the header, including ones typed
    // later, is centred.
    QTextOption centred = header_->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    header_->document()->setDefaultTextOption(centred);
    // Lets eventFilter see the header box losing the focus.
    header_->installEventFilter(this);

    auto* setup = placed(new QPushButton(QStringLiteral("Printer Setup..."), this), "Button1", 32, 288, 92, 25);
    connect(setup, &QPushButton::clicked, this, [this] {
        // A handler may be left empty; each one is checked before it is called.
        if (handlers_.printerSetup) handlers_.printerSetup();
    });
    auto* preview = placed(new QPushButton(QStringLiteral("Preview..."), this), "PreviewButton", 130, 288, 80, 25);
    connect(preview, &QPushButton::clicked, this, [this] {
        // The form is taken first, so the preview shows the current choices even though OK has not
        // been pressed.
        takeForm();
        if (handlers_.preview) handlers_.preview();
    });
    auto* pdf = placed(new QPushButton(QStringLiteral("Save as PDF..."), this), "SavePdfButton", 216, 288, 96, 25);
    connect(pdf, &QPushButton::clicked, this, [this] {
        takeForm();
        if (handlers_.saveAsPdf) handlers_.saveAsPdf();
    });
    auto* ok = placed(new QPushButton(QStringLiteral("OK"), this), "OKBtn", 110, 331, 75, 25);
    // Enter in the name boxes presses OK. In the page header box, Enter starts a new line instead.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = placed(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn", 214, 331, 75, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PrintOptionsDialog::showForm() {
    // The group is exclusive, so checking one view button unchecks the other.
    sector_->setEnabled(form_.sectorDesignEnabled);
    (form_.sectorDesign ? sector_ : full_)->setChecked(true);
    yardbook_->setChecked(form_.yardbook);
    old_->setChecked(form_.oldElevations);
    fresh_->setChecked(form_.newElevations);
    all_->setChecked(form_.allThree);
    shrink_->setChecked(form_.shrinkToFit);
    fieldName_->setText(qs(form_.fieldName));
    customer_->setText(qs(form_.customerName));
    QStringList lines;
    for (const std::string& l : form_.headerLines) lines << qs(l);
    header_->setPlainText(lines.join(QLatin1Char('\n')));
}

void PrintOptionsDialog::takeForm() {
    form_.yardbook = yardbook_->isChecked();
    form_.oldElevations = old_->isChecked();
    form_.newElevations = fresh_->isChecked();
    form_.allThree = all_->isChecked();
    form_.shrinkToFit = shrink_->isChecked();
    // takeForm does not read the view radio buttons. The form's view changes only through
    // chooseView.
    form_.fieldName = fieldName_->text().toStdString();
    form_.customerName = customer_->text().toStdString();
    form_.headerLines.clear();
    // Each text block is one header line. An empty box still has one block, so it gives one empty
    // line rather than none.
    for (QTextBlock b = header_->document()->begin(); b.isValid(); b = b.next())
        form_.headerLines.push_back(b.text().toStdString());
}

bool PrintOptionsDialog::run() {
    showForm();
    const bool ok = exec() == QDialog::Accepted;
    // The form is taken whether the dialog ended with OK or Cancel; only the return value tells
    // the two apart.
    takeForm();
    return ok;
}

void PrintOptionsDialog::chooseView(bool sector) {
    // Whatever the session did with the choice, the buttons are then set from form_.sectorDesign.
    // If the form did not take the view that was clicked, the click is undone on screen.
    runCommand(this, [&] { choosePrintView(session_, form_, sector); });
    (form_.sectorDesign ? sector_ : full_)->setChecked(true);
}

bool PrintOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && event->type() == QEvent::FocusOut) {
        takeForm();
        if (handlers_.pageHeaderLeft) handlers_.pageHeaderLeft();
    }
    // The event is never consumed, so the header box still handles its own focus-out.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tarnwick
