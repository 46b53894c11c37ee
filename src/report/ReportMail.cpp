#include "report/ReportMail.h"

#include "report/ReportContent.h"

#include "settings/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr int kFirstShownMailError = 4;
constexpr int kMailHandOffMs = 5000;
constexpr int kStartMs = 5000;

} // namespace

QString Mapi_Error_Name(int code) {
    switch (code) {
    case 0:
        return QStringLiteral("SUCCESS");
    case 1:
        return QStringLiteral("USER_ABORT");
    case 2:
        return QStringLiteral("EMAIL FAILURE");
    case 3:
        return QStringLiteral("LOGON FAILURE");
    case 4:
        return QStringLiteral("DISK FULL");
    case 5:
        return QStringLiteral("INSUFFICIENT MEMORY");
    case 6:
        return QStringLiteral("ACCESS DENIED");
    case 8:
        return QStringLiteral("TOO MANY SESSIONS");
    case 9:
        return QStringLiteral("TOO MANY FILES");
    case 10:
        return QStringLiteral("TOO MANY RECIPIENTS");
    case 11:
        return QStringLiteral("ATTACHMENT NOT FOUND");
    case 12:
        return QStringLiteral("ATTACHMENT OPEN FAILURE");
    case 13:
        return QStringLiteral("ATTACHMENT WRITE FAILURE");
    case 14:
        return QStringLiteral("UNKNOWN RECIPIENT");
    case 15:
        return QStringLiteral("NO MESSAGES / BAD RECIPIENT");
    case 16:
        return QStringLiteral("INVALID MESSAGE");
    case 17:
        return QStringLiteral("MESSAGE TOO BIG");
    case 18:
        return QStringLiteral("INVALID SESSION");
    case 19:
        return QStringLiteral("MAIL TYPE NOT SUPPORTED");
    case 20:
    case 21:
        return QStringLiteral("AMBIGUOUS RECIPIENT");
    case 22:
        return QStringLiteral("MESSAGE IN USE");
    case 23:
        return QStringLiteral("NETWORK FAILURE");
    case 24:
        return QStringLiteral("INVALID EDIT FIELDS");
    case 25:
        return QStringLiteral("INVALID RECIPIENTS");
    case 26:
        return QStringLiteral("NO SUPPORTED");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

MailResult Send_Mapi_Mail(Session& session, const QString& subject, const QString& body, const QString& file,
                          const QString& address) {
    const MailResult result = session.Desktop().SendMail(subject, body, file, address);
    if (result.code >= kFirstShownMailError)
        session.Messages().Show(MessageKind::Error,
                                kMailErrorText + Mapi_Error_Name(result.code) + QStringLiteral("]"));
    return result;
}

QString MailAttachmentPath(Session& session) {
    const QString folder = session.PrivateFolder();
    if (folder.isEmpty()) return {};
    return QDir(folder).filePath(Report_Base_Name(session) + QStringLiteral(".pdf"));
}

ExportResult Export_Report_Pdf_For_Mail(ReportSource& source, const ReportProgress& progress) {
    ExportRequest request;
    request.Format = ExportFormat::Pdf;
    request.Path = MailAttachmentPath(source.Owner());
    request.AskBeforeOverwrite = false;
    request.PrintOptimized = false;
    request.Progress = progress;
    if (request.Path.isEmpty()) return {OutputStatus::Failed, QStringLiteral("no private folder"), {}};
    ScriptedMessageService unused; // nothing is asked without the overwrite question
    ExportResult result = ExportReport(source, request, unused);
    for (const QString& file : result.Files)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return result;
}

std::optional<QStringList> XdgEmailArguments(const QString& subject, const QString& body,
                                             const QString& attachment, const QString& address) {
    // One plain address: xdg-email takes a leading "-" for an option and copies "?" and "&" into the
    // mailto address, where they could add recipients or attachments.
    static const QRegularExpression plainAddress(QStringLiteral(
        R"(^[A-Za-z0-9_+=!#$*/^`{|}~'][A-Za-z0-9._+=!#$*/^`{|}~'-]*@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*$)"));
    if (!address.isEmpty() && !plainAddress.match(address).hasMatch()) return std::nullopt;
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                          QStringLiteral("--body"), body};
    if (!attachment.isEmpty()) arguments << QStringLiteral("--attach") << attachment;
    if (!address.isEmpty()) arguments << address;
    return arguments;
}

MailResult MailResultOfXdgExit(int exitCode) {
    switch (exitCode) {
    case 0:
        return {0};
    case 1:
        return {16};
    case 2:
        return {11};
    case 3:
        return {-1};
    case 5:
        return {12};
    default:
        return {2};
    }
}

XdgMailDesktopService::XdgMailDesktopService(DesktopService& inner, Launcher launcher)
    : inner_(inner),
      launcher_(launcher ? std::move(launcher) : Launcher(&XdgMailDesktopService::RunProcess)) {}

MailResult XdgMailDesktopService::SendMail(const QString& subject, const QString& body,
                                           const QString& attachment, const QString& address) {
    const std::optional<QStringList> arguments = XdgEmailArguments(subject, body, attachment, address);
    if (!arguments) return {25}; // invalid recipients
    const std::optional<int> exitCode = launcher_(QStringLiteral("xdg-email"), *arguments);
    if (!exitCode) return {-1};
    return MailResultOfXdgExit(*exitCode);
}

std::optional<int> XdgMailDesktopService::RunProcess(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return std::nullopt;
    // Left running when the mail program keeps it waiting; it ends with the mail program.
    auto* process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(path, arguments);
    if (!process->waitForStarted(kStartMs)) {
        process->deleteLater();
        return std::nullopt;
    }
    if (!process->waitForFinished(kMailHandOffMs)) return 0;
    if (process->exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process->exitCode();
}
