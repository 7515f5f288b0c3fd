/*
 * Guards calls on a combo box that may vanish before its wrapper, and gives a label a click
 * signal. Reading the text and adding entries both go through one accessor that turns a vanished
 * widget into a run-time error. The label pairs a press with a release to decide on a click.
 */
#include "controls.h"

#include <automation/runtime_error.h>

#include <QLineEdit>
#include <QMouseEvent>

namespace forms {

ComboBox::ComboBox(QComboBox* box, QString name) : box_(box), name_(std::move(name)) {}

QComboBox& ComboBox::box() const
{
    // QPointer turns null when the widget is destroyed.
    if (!box_)
        throw automation::RuntimeError(automation::E_FAIL, name_.toStdString(), "the combo box's window is not loaded");
    return *box_;
}

QString ComboBox::text() const { return box().currentText(); }

void ComboBox::addItem(const QString& item)
{
    QComboBox& target = box();
    // Qt chooses the first entry put into an empty box; keep what the edit
    // field shows and leave the entry unchosen instead.
    const int chosen = target.currentIndex();
    const QString shown = target.currentText();
    int at = target.count();
    if (target.property("sorted").toBool()) {
        at = 0;
        // Passing over equal entries puts a duplicate after them: "b" added to "a", "B", "c" lands
        // at 2.
        while (at < target.count() && QString::compare(target.itemText(at), item, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    target.insertItem(at, item);
    // Clearing the index also changes the edit field, so the saved text is put back afterwards.
    if (chosen < 0) {
        target.setCurrentIndex(-1);
        if (target.isEditable()) {
            target.setEditText(shown);
            target.lineEdit()->setCursorPosition(0);
        }
    }
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // The signal goes out last, when the press is already forgotten.
    if (click)
        emit clicked();
}

}  // namespace forms
