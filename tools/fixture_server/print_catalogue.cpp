// Prints the recitation catalogue as the fixture stream server reads it: one
// entry a line, "list position<TAB>stream address<TAB>title" in UTF-8.

#include <catalogue.h>

#include <QString>

#include <cstdio>

int main()
{
    for (const catalogue::Entry& entry : catalogue::entries()) {
        const QByteArray title =
            QString::fromUtf16(entry.title.data(), static_cast<qsizetype>(entry.title.size())).toUtf8();
        std::printf("%d\t%s\t%s\n", entry.listPosition, catalogue::streamAddress(entry).c_str(),
                    title.constData());
    }
    return 0;
}
