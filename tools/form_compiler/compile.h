#pragma once
// Turns a window description as people edit it (UTF-8, binary properties
// named by what they hold) into its stored form: the same blocks with every
// text in windows-1256 and every binary property a reference into the
// companion ".frx".
//
// Binary properties in the editable form:
//   State = hex "21433412 08000000"     bytes written in hexadecimal
//   State = file "skin/Web-II.skin"     a file's bytes, relative to the resources folder
//   Begin LabelState ... End            a skinned label's state from its fields
//                                       (Caption, FontName, FontSize in points,
//                                       Charset, Weight, Setting1, Setting2,
//                                       optional Italic, Underline, StrikeOut)

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace form_compiler {

struct Compiled {
    QByteArray frm;
    QByteArray frx;
    QStringList filesRead;  // every file the description names
};

// `frxName` is the companion's file name, named in the stored form's header.
// Throws forms::DescriptionError (naming `sourceName` and the line) for any
// fault, including a description the runtime would refuse.
Compiled compile(QByteArrayView source, const QString& sourceName, const QString& resourcesDir,
                 const QString& frxName);

}  // namespace form_compiler
