// The company logo as the report and the logo dialog read it: only from a regular file, and an SVG
// without the other files it names.
#include "report/LogoPicture.h"

#include "support/FifoGuard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 literal into a QString; every file name and path in these tests goes through it.
QString Q(const char* text) {
    return QString::fromUtf8(text);
}

// Each test gets its own temporary folder, so files written under fixed names such as logo.png or
// logo.svg never meet those of another test.
class LogoPicture : public ::testing::Test {
protected:
    // Writes raw bytes under `name` in the test's folder and returns the full path; a failed open
    // is recorded as a test failure, but the path is still returned, so the read that follows sees
    // no file.
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = dir_.filePath(Q(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Saves a flat picture of one colour; QImage picks the format from the name's suffix, so
    // "logo.png" gives a PNG.
    QString Png(const char* name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir_.filePath(Q(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Counts the pixels close to `colour`.
    static int Pixels(const QImage& image, QColor colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts only when it is nearly opaque (alpha above 200) and each channel
                // is within 39 of the colour, so smoothed edges and transparent areas are left
                // out.
                if (c.alpha() > 200 && std::abs(c.red() - colour.red()) < 40 &&
                    std::abs(c.green() - colour.green()) < 40 && std::abs(c.blue() - colour.blue()) < 40)
                    ++n;
            }
        return n;
    }

    QTemporaryDir dir_;
};

// The fifo carries a picture's name, so only its file type can keep the reader away; opening a
// fifo that has no writer blocks, so WasOpened must stay false.
TEST_F(LogoPicture, AFifoIsNeverOpened) {
    const QString fifo = dir_.filePath(Q("logo.png"));
    FifoGuard guard(fifo);
    ASSERT_TRUE(guard.Made());
    EXPECT_TRUE(ReadLogoPicture(fifo, QSize(250, 100)).isNull());
    // Through a link as well.
    ASSERT_TRUE(QFile::link(fifo, dir_.filePath(Q("link.png"))));
    EXPECT_TRUE(ReadLogoPicture(dir_.filePath(Q("link.png")), QSize(250, 100)).isNull());
    EXPECT_FALSE(guard.WasOpened());
}

TEST_F(LogoPicture, OnlyARegularPictureFileOfBoundedSizeIsRead) {
    const QString picture = Png("logo.png", QSize(40, 20), Qt::darkBlue);
    ASSERT_TRUE(QFile::link(picture, dir_.filePath(Q("link.png"))));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(Q("folder.png")));
    QFile big(dir_.filePath(Q("big.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte past kMaxLogoFileBytes; the case below expects this file to be refused.
    ASSERT_TRUE(big.resize(kMaxLogoFileBytes + 1));
    big.close();
    struct Case {
        const char* name;
        bool read;
    };
    // A plain picture and a link to it are read at their own 40 x 20, which already fits the 250 x
    // 100 box; a folder, the oversized file and a name with no file behind it all give a null
    // image.
    for (const Case c : {Case{"logo.png", true}, Case{"link.png", true}, Case{"folder.png", false},
                         Case{"big.png", false}, Case{"missing.png", false}}) {
        const QImage image = ReadLogoPicture(dir_.filePath(Q(c.name)), QSize(250, 100));
        EXPECT_EQ(!image.isNull(), c.read) << c.name;
        if (c.read) {
            EXPECT_EQ(image.size(), QSize(40, 20)) << c.name;
        }
    }
}

TEST_F(LogoPicture, APictureIsScaledDownToItsBoxKeepingItsShape) {
    const QString huge = Png("huge.png", QSize(5000, 5000), Qt::darkBlue);
    // Scaling uses the smaller of the two ratios: 5000 x 5000 in 250 x 100 takes 100/5000 and
    // gives 100 x 100, while 1000 x 100 takes 250/1000 = 0.25 and gives 250 x 25.
    EXPECT_EQ(ReadLogoPicture(huge, QSize(250, 100)).size(), QSize(100, 100));
    const QString wide = Png("wide.png", QSize(1000, 100), Qt::darkBlue);
    EXPECT_EQ(ReadLogoPicture(wide, QSize(250, 100)).size(), QSize(250, 25));
}

// A blue square with a red picture over its left half: the red picture is another local file.
TEST_F(LogoPicture, AnSvgIsDrawnWithoutTheFilesItRefersTo) {
    const QString red = Png("red.png", QSize(50, 100), Qt::red);
    // The red picture's file URL, percent-encoded as bytes so that it can be pasted straight into
    // the SVG markup.
    const QByteArray url = QUrl::fromLocalFile(red).toEncoded();
    QImage dataPng(50, 100, QImage::Format_RGB32);
    dataPng.fill(Qt::red);
    QByteArray encoded;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        dataPng.save(&buffer, "PNG");
    }
    // The same red picture is embedded in the SVG as a base64 data URL, so it is the one case that
    // needs no other file.
    const QByteArray data = "data:image/png;base64," + encoded.toBase64();
    struct Case {
        const char* name;
        QByteArray href;
        bool redShown;
    };
    const Case cases[] = {
        {"file URL", "href=\"" + url + "\"", false},
        {"file URL as xlink", "xlink:href=\"" + url + "\"", false},
        {"absolute path", "xlink:href=\"" + QFile::encodeName(red) + "\"", false},
        {"path beside the logo", "href=\"red.png\"", false},
        {"picture inside the logo", "xlink:href=\"" + data + "\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray svg =
            "<?xml version=\"1.0\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
            "<rect width=\"100\" height=\"100\" fill=\"#0000ff\"/>"
            "<image x=\"0\" y=\"0\" width=\"50\" height=\"100\" " +
            c.href + "/></svg>";
        // The 100 x 100 view box already fits the 250 x 100 box, so the picture keeps its size;
        // each case overwrites the same logo.svg.
        const QImage image = ReadLogoPicture(Write("logo.svg", svg), QSize(250, 100));
        ASSERT_EQ(image.size(), QSize(100, 100));
        EXPECT_GT(Pixels(image, Qt::blue), 4000);
        // Each half of the square holds 5000 pixels, so more than 4000 red pixels means the
        // embedded picture covered the left half.
        EXPECT_EQ(Pixels(image, Qt::red) > 4000, c.redShown);
    }
}

TEST_F(LogoPicture, AnSvgThatCannotBeCheckedIsRefused) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not well-formed", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>"},
        {"compressed", QByteArray("\x1f\x8b\x08\x00", 4) + QByteArray(40, 'x')},
    };
    // Both inputs must give a null image rather than a partly drawn one.
    for (const Case& c : cases)
        EXPECT_TRUE(ReadLogoPicture(Write("logo.svg", c.bytes), QSize(250, 100)).isNull()) << c.name;
}

} // namespace
