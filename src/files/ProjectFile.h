#pragma once

// The project file: its writer and its reader with the content checks.

#include <QByteArray>
#include <QString>

class Session;

// The box shown when a project file cannot be read or written.
inline const QString kFileErrorMessage = QStringLiteral("FILE ERROR !");
// The box shown when a file was read but holds neither a single- nor a multi-system project.
inline const QString kInvalidProjectMessage =
    QStringLiteral("The file you are trying to open does not contain valid information");

enum class ReadMode { CheckOnly = 0, Load = 1 };

// Why a read failed. Only FileError, ContentError and ItemNotClosed show a box.
enum class ReadFailure {
    None,
    FileError,           // the file could not be opened or read
    ContentError,        // a value broke its rule; message and line say which
    ItemNotClosed,       // the file ended inside a system item
    TooManyItems,        // more than 250 system items
    PartialUnitSections, // only some of CURRENCY MODE, DIMENSION MODE and POWER
    SystemRefused,       // the project refused a system when its parameters were loaded
    NotARegularFile,     // the path names a device, a pipe, a folder or the like, not a file
    TooLarge,            // more bytes than any project holds
    LineTooLong,         // a line longer than any line a project holds
};

struct ReadResult {
    bool ok = false;
    ReadFailure failure = ReadFailure::None;
    QString message; // the text of the box shown, if any
    int line = 0;    // the line of a content error, else 0
    int items = 0;   // system items ended when the read stopped

    explicit operator bool() const { return ok; }
};

// Bounds of what the reader takes: far above a project of 250 systems with every text at its longest
// (ten point labels of 32767 characters make a line of about 330 KB).
inline constexpr qint64 kMaxProjectFileBytes = qint64(256) << 20;
inline constexpr qsizetype kMaxProjectLineBytes = qsizetype(1) << 20;

// A short English reason for a failed read ("more than 250 system items"), empty when it succeeded.
QString ReadFailureReason(const ReadResult& result);

// Writes the project to `path`, replacing the file only once everything is written.
// False after a "FILE ERROR !" box; the previous file is then left as it was.
bool WriteProjectFile(Session& session, const QString& path);

// The bytes WriteProjectFile writes, without writing them.
QByteArray ProjectFileBytes(Session& session);

// Reads the project file at `path`; CheckOnly reports the same errors as Load but leaves the
// project's systems, the stored settings and the parameters untouched.
ReadResult ReadProjectFile(Session& session, const QString& path, ReadMode mode);

// The same read over the bytes of a file.
ReadResult ReadProjectData(Session& session, const QByteArray& bytes, ReadMode mode);
