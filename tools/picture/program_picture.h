#pragma once
// The program picture: a night sky with a crescent over a mihrab arch, a
// lamp hanging in it and an open book on its stand.

#include <QImage>

namespace picture {

inline constexpr int kWidth = 100;
inline constexpr int kHeight = 150;

QImage drawProgramPicture();

}  // namespace picture
