#pragma once
// Form2: the About window, with the credits and the program picture, whose
// click opens the official site.

#include <forms/form.h>

class Form2 : public forms::Form {
public:
    explicit Form2(forms::Runtime& runtime);

private:
    void Form_Load();
    void Pictuer1_Click();
};
