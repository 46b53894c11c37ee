#include "FileFixture.h"

#include <QFile>

namespace {

TEST(ProjectFileCodec, EveryByteDecodesToOneCharacterAndEncodesBack) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = ProjectFile::DecodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ProjectFile::EncodeCp1252(text), all);
}

TEST(ProjectFileCodec, TheCharactersAboveAscii) {
    const std::pair<unsigned char, char16_t> cases[] = {
        {0x80, u'\u20ac'}, {0xA3, u'\u00a3'}, {0x9C, u'\u0153'}, {0x96, u'\u2013'}, {0x9F, u'\u0178'},
        {0xE9, u'\u00e9'}, {0xFF, u'\u00ff'}, {0x81, u'\u0081'}, {0x8D, u'\u008d'},
    };
    for (const auto& [byte, ch] : cases) {
        SCOPED_TRACE(int(byte));
        const QByteArray bytes(1, char(byte));
        EXPECT_EQ(ProjectFile::DecodeCp1252(bytes), QString(QChar(ch)));
        EXPECT_EQ(ProjectFile::EncodeCp1252(QString(QChar(ch))), bytes);
    }
}

TEST(ProjectFileCodec, CharactersItCannotHoldBecomeQuestionMarks) {
    EXPECT_EQ(ProjectFile::EncodeCp1252(QStringLiteral("\u20ac\u03a9\u00a3")), QByteArray("\x80?\xA3"));
    // One character beyond 16 bits, one "?".
    EXPECT_EQ(ProjectFile::EncodeCp1252(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
    // A C1 control that the code page maps elsewhere has no byte of its own.
    EXPECT_EQ(ProjectFile::EncodeCp1252(QString(QChar(0x80))), QByteArray("?"));
}

class ProjectFileText : public FileTest {};

TEST_F(ProjectFileText, WrittenAndReadAsWindows1252WithCrLf) {
    session->Settings.CustomCurrency = QStringLiteral("\u20ac");
    session->ProjectData.Company = QStringLiteral("M\u00fcller \u03a9 \u2013 \u0153uvre");
    const QString path = Path("text.KRVLEProj");
    ASSERT_TRUE(WriteProjectFile(*session, path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("[CUSTOM CURRENCY]\r\n\x80\r\n"));
    EXPECT_TRUE(bytes.contains("[COMPANY]\r\nM\xFCller ? \x96 \x9Cuvre\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));

    ASSERT_TRUE(ReadProjectFile(*session, path, ReadMode::CheckOnly).ok);
    EXPECT_EQ(session->LoadedProjectInfo.Company, QStringLiteral("M\u00fcller ? \u2013 \u0153uvre"));
    EXPECT_EQ(session->Settings.CustomCurrency, QStringLiteral("\u20ac"));
}

} // namespace
