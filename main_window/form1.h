#pragma once
// Form1: the main window and start-up window. Its controls come from its
// stored description; this class holds its event handlers.

#include <form2.h>

#include <forms/form.h>

#include <memory>

class Form1 : public forms::Form {
public:
    explicit Form1(forms::Runtime& runtime);

private:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command7_Click();
    void Command8_Click();
    void aboutCommand();
    [[noreturn]] void exitCommand();

    // The About window's one instance, made by the first About command.
    std::unique_ptr<Form2> aboutWindow_;
};
