#pragma once
// Form1 loaded with the control doubles, and the small helpers its tests
// share: finding controls and typing text the way a user does.

#include <control_doubles.h>
#include <form1.h>

#include <forms/runtime.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

class Form1Fixture {
public:
    explicit Form1Fixture(forms::Runtime& runtime) : runtime_(runtime) { doubles::registerControlDoubles(runtime.controls()); }

    void load()
    {
        form_ = std::make_unique<Form1>(runtime_);
        form_->show();
    }
    void unload() { form_.reset(); }

    Form1& form() const { return *form_; }
    QWidget* window() const { return form_->window(); }
    QWidget* control(const char* name) const { return form_->control(QString::fromLatin1(name)); }
    QComboBox* combo1() const { return qobject_cast<QComboBox*>(control("Combo1")); }
    doubles::SiteRecordingDispatch& activeX(const char* name) const
    {
        return dynamic_cast<doubles::SiteRecordingDispatch&>(form_->activeX(QString::fromLatin1(name)));
    }

    // The named control that holds `widget` (the combo box for its edit field).
    QString controlHolding(QWidget* widget) const
    {
        for (; widget; widget = widget->parentWidget())
            if (form_->control(widget->objectName()) == widget)
                return widget->objectName();
        return {};
    }

    // Replaces the edit field's text as typing does: select all, erase, then
    // one key event per character (QTest::keyClicks cannot send Arabic).
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
    }

    forms::Runtime& runtime() const { return runtime_; }

private:
    forms::Runtime& runtime_;
    std::unique_ptr<Form1> form_;
};
