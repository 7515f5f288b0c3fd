/*
 * Shows a modal message box whose buttons, icon and default all come from one packed style number.
 * The two helpers read their own bits of it; showMessageBox builds the Qt box from the results,
 * runs it and maps the clicked button back to its answer code.
 */
#include "message_box.h"

#include <QPushButton>
#include <QMessageBox>

#include <vector>

namespace forms {

namespace {

struct Choice {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<Choice> choicesFor(int style)
{
    using B = QMessageBox;
    // These bits form a number, not flags: 3 is Yes, No and Cancel, not 1 and 2 combined. The
    // unlisted 6 and 7 give OK alone.
    switch (style & 0x7) {
    case box::OkCancel:
        return {{B::Ok, box::Ok}, {B::Cancel, box::Cancel}};
    case box::AbortRetryIgnore:
        return {{B::Abort, box::Abort}, {B::Retry, box::Retry}, {B::Ignore, box::Ignore}};
    case box::YesNoCancel:
        return {{B::Yes, box::Yes}, {B::No, box::No}, {B::Cancel, box::Cancel}};
    case box::YesNo:
        return {{B::Yes, box::Yes}, {B::No, box::No}};
    case box::RetryCancel:
        return {{B::Retry, box::Retry}, {B::Cancel, box::Cancel}};
    default:
        return {{B::Ok, box::Ok}};
    }
}

QMessageBox::Icon iconFor(int style)
{
    switch (style & 0x70) {
    case box::Critical:
        return QMessageBox::Critical;
    case box::Question:
        return QMessageBox::Question;
    case box::Exclamation:
        return QMessageBox::Warning;
    case box::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

}  // namespace

// Style 292, for example, is 4 + 32 + 256: Yes and No, the question icon, and No as the default.
int showMessageBox(const QString& prompt, int style, const QString& title)
{
    QMessageBox messageBox(iconFor(style), title, prompt);
    // Stops a prompt that contains markup from being shown as rich text.
    messageBox.setTextFormat(Qt::PlainText);
    if (style & box::RightToLeftReading)
        messageBox.setLayoutDirection(Qt::RightToLeft);
    const std::vector<Choice> choices = choicesFor(style);
    std::vector<QPushButton*> buttons;
    for (const Choice& choice : choices)
        buttons.push_back(messageBox.addButton(choice.button));
    // Clamped to the last button: DefaultButton3 with only Yes and No gives index 1, not 2.
    const std::size_t defaultIndex = std::min<std::size_t>((style & 0x300) >> 8, choices.size() - 1);
    messageBox.setDefaultButton(buttons[defaultIndex]);

    // Without a button, the box answers as its Cancel would, or as its only
    // button when it has one alone.
    int answer = choices.size() == 1 ? choices[0].answer : box::Cancel;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].answer == box::Cancel || choices.size() == 1)
            messageBox.setEscapeButton(buttons[i]);
    messageBox.exec();
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (messageBox.clickedButton() == buttons[i])
            answer = choices[i].answer;
    return answer;
}

}  // namespace forms
