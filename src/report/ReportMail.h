#pragma once

// Handing the report to the mail program: the PDF attachment in the session's private folder, the mail
// call behind DesktopService and the texts of its result codes. On Linux the mail program is
// reached through xdg-email, started with an argument list.

#include "report/ReportExport.h"

#include "settings/Services.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Session;

inline const QString kMailErrorText = QStringLiteral("Error detected while sending mail [");
inline const QString kMailProcessWarning =
    QStringLiteral("An error occurred during the e-mail / export process..");
inline const QString kMailSubject = QStringLiteral("Energy Savings Report");
inline const QString kMailStatusPreparing = QStringLiteral("Preparing Attachement...");
inline const QString kMailStatusOpening = QStringLiteral("Opening mail program...");
inline const QString kMailStatusOk = QStringLiteral("OK");
inline const QString kWaitText = QStringLiteral("Please wait preparing report....");
inline const QString kNoMailProgramQuestion =
    QStringLiteral("No mail program could take the report. Show the PDF in its folder?");
inline const QString kMailAttachmentKeptText =
    QStringLiteral("The folder could not be opened. The report is kept until the program ends at:\n");

// The mail result when no mail program could be reached at all.
inline constexpr int kNoMailProgram = -1;

// Result codes of the mail call: 0 "SUCCESS" ... 26 "NO SUPPORTED"; any other "UNKNOWN".
QString Mapi_Error_Name(int code);

// The mail with its attachment through the session's desktop; a result above 3 is shown as an
// error box. A mail program that cannot be reached at all (kNoMailProgram) is left to the caller.
MailResult Send_Mapi_Mail(Session& session, const QString& subject, const QString& body, const QString& file,
                          const QString& address);

// The session's private folder, the report's base name and ".pdf"; empty without the folder. The
// shared temporary folder is not used: anyone could plant a link at a name known in advance.
QString MailAttachmentPath(Session& session);

// The PDF for the mail: no file dialog, no overwrite question, pictures reduced for the screen,
// readable by this user only.
ExportResult Export_Report_Pdf_For_Mail(ReportSource& source, const ReportProgress& progress = {});

// ---- xdg-email -------------------------------------------------------------------------------

// The xdg-email arguments; empty when the address could be taken for an option or for more than
// one address ("-x", "a@b?attach=..."), so nothing may be started.
std::optional<QStringList> XdgEmailArguments(const QString& subject, const QString& body,
                                             const QString& attachment, const QString& address);

// xdg-email's exit code as a mail result: 0 success, 1 a refused command line (16), 2 attachment
// missing (11), 3 no mail program (-1), 4 the mail program failed (2), 5 attachment unreadable (12).
MailResult MailResultOfXdgExit(int exitCode);

// The desktop service of Linux for the mail hand-off: every other request goes to `inner`.
class XdgMailDesktopService : public DesktopService {
public:
    // Starts a program with an argument list and gives its exit code, or nothing when it did not
    // start or crashed. The default runs it with QProcess and waits a few seconds; a mail program
    // still open then has taken the message over (0).
    using Launcher = std::function<std::optional<int>(const QString& program, const QStringList& arguments)>;

    explicit XdgMailDesktopService(DesktopService& inner, Launcher launcher = {});

    bool OpenUrl(const QString& url) override { return inner_.OpenUrl(url); }
    void ShowHelpTopic(const QString& topic) override { inner_.ShowHelpTopic(topic); }
    bool StartProgram(const QString& program, const QStringList& arguments) override {
        return inner_.StartProgram(program, arguments);
    }
    MailResult SendMail(const QString& subject, const QString& body, const QString& attachment,
                        const QString& address) override;
    void Beep() override { inner_.Beep(); }

    static std::optional<int> RunProcess(const QString& program, const QStringList& arguments);

private:
    DesktopService& inner_;
    Launcher launcher_;
};
