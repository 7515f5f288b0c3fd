#pragma once
// Form1: the main window and start-up window. Its controls come from its
// stored description; this class holds its event handlers.

#include <forms/form.h>

class Form1 : public forms::Form {
public:
    explicit Form1(forms::Runtime& runtime);

private:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
};
