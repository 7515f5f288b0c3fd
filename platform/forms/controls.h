#pragma once
// What program code reaches of the standard controls, and the one standard
// control Qt has no widget for.

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QString>

namespace forms {

// A combo box of a loaded window. Calls on a combo box whose window has
// gone are run-time errors, as any failing control call.
class ComboBox {
public:
    ComboBox(QComboBox* box, QString name);

    // What the edit field holds, or the chosen entry of a list-only box.
    QString text() const;
    // Appends an entry (or, for a sorted box, inserts it in order) without
    // changing the text or choosing an entry.
    void addItem(const QString& item);

    QComboBox* widget() const { return box_; }

private:
    QComboBox& box() const;

    QPointer<QComboBox> box_;
    QString name_;
};

// A picture box: its picture drawn unscaled from the top-left corner, inside
// a sunken border; a click raises `clicked`.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace forms
