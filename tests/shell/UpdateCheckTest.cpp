// The proxy dialog and the update check the person meets: the port rules, Accept and Cancel, the
// password outside the settings, each message of a manual check against a real server on this
// machine, the verified download and the start-up notice.
#include "ShellFixture.h"
#include "shell/ProgramSetupDialog.h"
#include "shell/ProxyDialog.h"
#include "support/TestHttpServer.h"
#include "support/TinyProxy.h"
#include "network/NetworkSettings.h"
#include "network/PackageSignature.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFocusEvent>
#include <QLineEdit>
#include <QNetworkProxyFactory>
#include <QProgressDialog>

#include <map>
#include <set>

using namespace Updates;

namespace {

// A credential store in memory, or none at all.
class TestSecretStore : public ISecretStore {
public:
    SecretResult Read(const QString& key, QString& value, QString& error) override {
        if (broken) return Fail(error);
        if (!values.count(key)) return SecretResult::NotFound;
        value = values[key];
        return SecretResult::Ok;
    }
    SecretResult Write(const QString& key, const QString& value, QString& error) override {
        if (broken) return Fail(error);
        values[key] = value;
        return SecretResult::Ok;
    }
    SecretResult Remove(const QString& key, QString& error) override {
        if (broken) return Fail(error);
        values.erase(key);
        return SecretResult::Ok;
    }
    std::map<QString, QString> values;
    bool broken = false;

private:
    static SecretResult Fail(QString& error) {
        error = QStringLiteral("no credential store");
        return SecretResult::Failed;
    }
};

class ProxyForm : public ShellTest {
protected:
    ProxyForm() {
        dialog = std::make_unique<ProxyDialog>(*session, &secrets);
        dialog->SetProxyTarget([this](const QNetworkProxy& p) { transferred.push_back(p); });
    }
    QLineEdit* Edit(const char* name) const {
        return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QCheckBox* Use() const { return dialog->findChild<QCheckBox*>(QStringLiteral("UseProxy")); }
    void Leave(QWidget* w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    QString Stored(const char* name) const {
        return store->Value(QStringLiteral("PROXY"), QString::fromLatin1(name));
    }
    void Fill(bool use) {
        Use()->setChecked(use);
        Edit("ProxyAddress")->setText(QStringLiteral("proxy.example"));
        Edit("ProxyPortNumber")->setText(QStringLiteral("3128"));
        Edit("ProxyUsername")->setText(QStringLiteral("bob"));
        Edit("ProxyPassword")->setText(QStringLiteral("hunter2"));
    }

    TestSecretStore secrets;
    std::unique_ptr<ProxyDialog> dialog;
    std::vector<QNetworkProxy> transferred;
};

TEST_F(ProxyForm, ShowsTheNamedControls) {
    EXPECT_EQ(dialog->objectName(), "TProxyForm");
    EXPECT_EQ(dialog->windowTitle(), "Automatic Update: Proxy Server Configuration");
    EXPECT_EQ(dialog->size(), QSize(497, 224));
    EXPECT_EQ(Use()->text(), "Use Proxy Server");
    EXPECT_EQ(Edit("ProxyPortNumber")->text(), "8100");
    EXPECT_EQ(Edit("ProxyPortNumber")->maxLength(), 5);
    for (const char* name : {"ProxyAddress", "ProxyUsername", "ProxyPassword"})
        EXPECT_EQ(Edit(name)->maxLength(), 60) << name;
    EXPECT_EQ(Edit("ProxyPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit("ProxyPassword")->accessibleName(), "Password");
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("CtrlOK"))->text(), "&Accept");
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("Cancel"))->text(), "&Cancel");
}

struct PortCase {
    const char* name;
    const char* typed;
    const char* shown;
    const char* left;
};

class PortEdit : public ProxyForm, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortEdit, TakesDigitsOnlyAndAtMost65535) {
    QLineEdit* port = Edit("ProxyPortNumber");
    port->clear();
    QTest::keyClicks(port, QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(port->text(), GetParam().shown);
    Leave(port);
    EXPECT_EQ(port->text(), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Cases, PortEdit,
                         ::testing::Values(PortCase{"TooLarge", "99999", "99999", "65535"},
                                           PortCase{"Usual", "8080", "8080", "8080"},
                                           PortCase{"Letters", "abc", "", "0"},
                                           PortCase{"Mixed", "8a0-8 0", "8080", "8080"},
                                           PortCase{"AboveTheOldCap", "49152", "49152", "49152"},
                                           PortCase{"JustAbove", "65536", "65536", "65535"},
                                           PortCase{"Limit", "65535", "65535", "65535"},
                                           PortCase{"Long", "1234567", "12345", "12345"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only characters are filtered: the keys that edit and move work as in any other edit.
TEST_F(ProxyForm, EditingAndNavigationKeysWorkInThePort) {
    QLineEdit* port = Edit("ProxyPortNumber");
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int cursor;
        const char* text;
    };
    const KeyCase cases[] = {{"Backspace", Qt::Key_Backspace, Qt::NoModifier, 4, "808"},
                             {"Delete", Qt::Key_Delete, Qt::NoModifier, 0, "080"},
                             {"Left", Qt::Key_Left, Qt::NoModifier, 4, "8080"},
                             {"Home", Qt::Key_Home, Qt::NoModifier, 4, "8080"}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        port->setText(QStringLiteral("8080"));
        port->setCursorPosition(c.cursor);
        QTest::keyClick(port, c.key, c.modifiers);
        EXPECT_EQ(port->text(), QString::fromLatin1(c.text));
    }
    port->setText(QStringLiteral("8080"));
    QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(port->selectedText(), "8080");
    QTest::keyClick(port, Qt::Key_3);
    EXPECT_EQ(port->text(), "3");
}

TEST_F(ProxyForm, TabLeavesThePortForTheNextField) {
    dialog->show();
    QLineEdit* port = Edit("ProxyPortNumber");
    QApplication::setActiveWindow(dialog.get());
    port->setFocus();
    ASSERT_TRUE(port->hasFocus());
    QTest::keyClick(port, Qt::Key_Tab);
    EXPECT_FALSE(port->hasFocus());
    EXPECT_TRUE(Edit("ProxyUsername")->hasFocus());
}

TEST_F(ProxyForm, AcceptWithAPortThatIsNoNumberStoresWhatTheRuleMakesOfIt) {
    Fill(true);
    Edit("ProxyPortNumber")->setText(QStringLiteral("12ab")); // set by the program, past the key filter
    dialog->CtrlOKClick();
    EXPECT_EQ(Edit("ProxyPortNumber")->text(), "0");
    EXPECT_EQ(Stored("PORT"), "0");
    Edit("ProxyPortNumber")->setText(QStringLiteral("70000"));
    dialog->CtrlOKClick();
    EXPECT_EQ(Stored("PORT"), "65535");
}

TEST_F(ProxyForm, AcceptStoresTheTextsAndTransfersTheChosenProxy) {
    Fill(false);
    dialog->CtrlOKClick();
    EXPECT_EQ(Stored("USE"), "0");
    EXPECT_EQ(Stored("ADDR"), "proxy.example");
    EXPECT_EQ(Stored("PORT"), "3128");
    EXPECT_EQ(Stored("UN"), "bob");
    EXPECT_FALSE(store->Contains(QStringLiteral("PROXY"), QStringLiteral("PW")));
    EXPECT_EQ(secrets.values[ProxySettingsStore::kPasswordKey], "hunter2");
    ASSERT_EQ(transferred.size(), 1u);
    EXPECT_EQ(transferred[0].type(), QNetworkProxy::DefaultProxy); // the system's configuration
    EXPECT_TRUE(QNetworkProxyFactory::usesSystemConfiguration());
    EXPECT_TRUE(messages.Messages().empty());

    Use()->setChecked(true);
    dialog->CtrlOKClick();
    EXPECT_EQ(Stored("USE"), "1");
    ASSERT_EQ(transferred.size(), 2u);
    EXPECT_EQ(transferred[1].type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(transferred[1].hostName(), "proxy.example");
    EXPECT_EQ(transferred[1].port(), 3128);
    EXPECT_EQ(transferred[1].user(), "bob");
    EXPECT_EQ(transferred[1].password(), "hunter2");
}

TEST_F(ProxyForm, CancelStoresAndTransfersNothing) {
    Fill(true);
    dialog->CancelClick();
    EXPECT_EQ(store->Count(), 0);
    EXPECT_TRUE(transferred.empty());
    EXPECT_EQ(Edit("ProxyAddress")->text(), "proxy.example"); // kept until the next load
}

TEST_F(ProxyForm, LoadingMovesAnOldPasswordOutOfTheSettings) {
    store->Write(QStringLiteral("PROXY"), QStringLiteral("USE"), QStringLiteral("1"));
    store->Write(QStringLiteral("PROXY"), QStringLiteral("ADDR"), QStringLiteral("10.1.1.1"));
    store->Write(QStringLiteral("PROXY"), QStringLiteral("UN"), QStringLiteral("carol"));
    store->Write(QStringLiteral("PROXY"), QStringLiteral("PW"), QStringLiteral("old"));
    dialog->Load_Proxy_settings();
    EXPECT_TRUE(Use()->isChecked());
    EXPECT_EQ(Edit("ProxyPortNumber")->text(), "8080"); // the default
    EXPECT_EQ(Edit("ProxyPassword")->text(), "old");
    EXPECT_FALSE(store->Contains(QStringLiteral("PROXY"), QStringLiteral("PW")));
    EXPECT_EQ(secrets.values[ProxySettingsStore::kPasswordKey], "old");
    ASSERT_EQ(transferred.size(), 1u);
    EXPECT_EQ(transferred[0].hostName(), "10.1.1.1");
    EXPECT_EQ(transferred[0].port(), 8080);
}

TEST_F(ProxyForm, WithoutACredentialStoreThePasswordLastsForTheRunAndThePersonIsTold) {
    secrets.broken = true;
    Fill(true);
    dialog->CtrlOKClick();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("until Korvale Vantoro is closed")));
    EXPECT_FALSE(store->Contains(QStringLiteral("PROXY"), QStringLiteral("PW")));
    Edit("ProxyPassword")->clear();
    dialog->Load_Proxy_settings();
    EXPECT_EQ(Edit("ProxyPassword")->text(), "hunter2");
}

TEST_F(ProxyForm, ProgramSetupsLinkOpensIt) {
    ProgramSetupDialog setup(*session);
    auto* link = setup.findChild<QLabel*>(QStringLiteral("Url"));
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isEnabled());
    int shown = 0;
    setup.SetProxyWindow([&] { ++shown; });
    EXPECT_TRUE(link->isEnabled());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
}

// ---- The update check --------------------------------------------------------------------------

const QByteArray kInfoPath = "/update/KORVALE/KRVLVNT.inf";
const QByteArray kPackagePath = "/update/KORVALE/KorvaleVantoro-1.10.0.tar.gz";

class UpdateCheck : public ShellTest {
protected:
    UpdateCheck() : checker(*session) {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) qunsetenv(name);
        EXPECT_TRUE(server.Start()) << "this machine's host name must resolve to a loopback address";
        maker = GenerateKeyPair();
        // Whoever deploys the program may name the key updates are signed with.
        store->Write(QStringLiteral("UPDATE"), QStringLiteral("KEY"),
                     QString::fromLatin1(maker.PublicKey.toHex()));
        checker.SetProxy(TransferProxy(ProxySettings{}));
        checker.SetStartDelay(0);
        checker.SetDownloadFolder(downloads.path());
        store->Write(QStringLiteral("UPDATE"), QStringLiteral("URL"),
                     server.Url(QString::fromLatin1(kInfoPath)));
    }

    // `held`: the information is sent only when the test releases it.
    void Publish(const QString& version, const KeyPair& signer, bool held = false) {
        UpdateInfo info;
        info.Version = version;
        info.Date = QStringLiteral("03/01/2027");
        info.Url = QUrl(server.Url(QString::fromLatin1(kPackagePath)));
        info.Size = package.size();
        info.Sha256 = Sha256(package);
        SignUpdateInfo(info, signer.SecretKey);
        TestHttpAnswer answer{200, FormatUpdateInfo(info)};
        answer.held = held;
        server.Serve(kInfoPath, answer);
        server.Serve(kPackagePath, {200, package});
    }

    // The check the person asks for, to its last word.
    void ManualCheck() {
        QEventLoop loop;
        QObject::connect(&checker, &NetworkUpdateChecker::manualCheckFinished, &loop, &QEventLoop::quit);
        EXPECT_FALSE(checker.CheckForUpdate(false));
        if (checker.Busy()) loop.exec();
    }

    QStringList Downloads() const { return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden); }

    TestHttpServer server;
    QTemporaryDir downloads;
    KeyPair maker;
    NetworkUpdateChecker checker;
    QByteArray package = QByteArray("PACKAGE ").repeated(4000);
};

TEST_F(UpdateCheck, EachAnswerOfTheServerHasItsOwnMessage) {
    std::vector<QString> texts;
    auto check = [&] {
        messages.Reset();
        ManualCheck();
        EXPECT_EQ(messages.Messages().size(), 1u);
        texts.push_back(messages.LastText());
    };
    check(); // nothing published
    EXPECT_EQ(texts.back(), FailureText(Failure::FileNotFound, {}));

    Publish(QStringLiteral("1.00.00"), maker);
    check();
    EXPECT_EQ(texts.back(), "No update is available.");

    TestHttpAnswer cut{200, QByteArray(500, 'x')};
    cut.cutAfter = 20;
    server.Serve(kInfoPath, cut);
    check();
    EXPECT_EQ(texts.back(), FailureText(Failure::ConnectionLost, {}));

    server.Serve(kInfoPath, {200, "<html>moved</html>"});
    check();
    EXPECT_TRUE(texts.back().startsWith(
        QStringLiteral("The update information from the update server could not be read")));

    Publish(QStringLiteral("1.10.0"), GenerateKeyPair());
    check();
    EXPECT_EQ(texts.back(), FailureText(Failure::NotSigned, {}));

    TestHttpAnswer trickle{200, QByteArray("format=2\n").repeated(100)};
    trickle.trickleMs = 50;
    server.Serve(kInfoPath, trickle);
    checker.Client().SetCheckDeadline(1000);
    check();
    EXPECT_EQ(texts.back(), FailureText(Failure::TimedOut, QStringLiteral("1")));
    checker.Client().SetCheckDeadline(60000);

    store->Write(QStringLiteral("UPDATE"), QStringLiteral("KEY"), QStringLiteral("not a key"));
    Publish(QStringLiteral("1.10.0"), maker);
    check();
    EXPECT_TRUE(texts.back().contains(QStringLiteral("the key of the update settings")));
    store->Write(QStringLiteral("UPDATE"), QStringLiteral("KEY"),
                 QString::fromLatin1(maker.PublicKey.toHex()));

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(server.Address(), 0));
    const quint16 port = closed.serverPort();
    closed.close();
    store->Write(QStringLiteral("UPDATE"), QStringLiteral("URL"),
                 QStringLiteral("http://%1:%2/x.inf").arg(TestHttpServer::HostName()).arg(port));
    check();
    EXPECT_EQ(texts.back(), FailureText(Failure::HostUnreachable, {}));

    TinyProxy proxy;
    const QString error = proxy.Start(QStringLiteral("alice"), QStringLiteral("s3cret"));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    store->Write(QStringLiteral("UPDATE"), QStringLiteral("URL"), server.Url(QString::fromLatin1(kInfoPath)));
    ProxySettings wrong;
    wrong.Use = true;
    wrong.Address = QStringLiteral("127.0.0.1");
    wrong.Port = proxy.Port();
    wrong.User = QStringLiteral("alice");
    wrong.Password = QStringLiteral("guess");
    checker.SetProxy(TransferProxy(wrong));
    check();
    EXPECT_EQ(texts.back(), FailureText(Failure::ProxyAuthentication, {}));
    EXPECT_EQ(std::set<QString>(texts.begin(), texts.end()).size(), texts.size());
    EXPECT_EQ(Downloads(), QStringList());
}

TEST_F(UpdateCheck, ANewerVersionIsDownloadedCheckedAndOfferedNeverRun) {
    Publish(QStringLiteral("1.10.0"), maker);
    messages.Answer(MessageResult::Yes); // download
    messages.Answer(MessageResult::No);  // show it in its folder
    bool progressShown = false;
    QObject::connect(&checker.Client(), &UpdateClient::downloadProgress, [&] {
        progressShown = progressShown || (checker.Progress() && checker.Progress()->isVisible());
    });
    ManualCheck();
    ASSERT_EQ(messages.Messages().size(), 2u) << messages.LastText().toStdString();
    EXPECT_TRUE(messages.Messages()[0].text.startsWith(
        QStringLiteral("Version 1.10.0 of Korvale Vantoro (03/01/2027)")));
    EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(Downloads(), QStringList{"KorvaleVantoro-1.10.0.tar.gz"});
    EXPECT_EQ(desktop.urls, std::vector<QString>{QUrl::fromLocalFile(downloads.path()).toString()});
    EXPECT_TRUE(desktop.programs.empty());
    EXPECT_EQ(checker.Progress(), nullptr);
}

TEST_F(UpdateCheck, ARefusedDownloadIsDeletedAndExplained) {
    Publish(QStringLiteral("1.10.0"), maker);
    server.Serve(kPackagePath, {200, QByteArray(package.size(), 'X')}); // same size, other bytes
    messages.Answer(MessageResult::Yes);
    ManualCheck();
    EXPECT_EQ(messages.LastText(), PackageCheckText(PackageCheck::HashMismatch));
    EXPECT_EQ(Downloads(), QStringList());
    EXPECT_TRUE(desktop.urls.empty());
}

TEST_F(UpdateCheck, NoThanksFetchesNothing) {
    Publish(QStringLiteral("1.10.0"), maker);
    messages.Answer(MessageResult::No);
    ManualCheck();
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(Downloads(), QStringList());
}

// A slow server: the check from the Help menu shows at once that it is working; Cancel ends it
// without another word, and the next check runs to the server's answer.
TEST_F(UpdateCheck, TheCheckShowsItIsWorkingAndCancelEndsItSilently) {
    form->SetUpdateChecker(&checker);
    checker.SetWindow(form.get());
    Start();
    Publish(QStringLiteral("1.00.00"), maker, true);
    int finished = 0;
    QObject::connect(&checker, &NetworkUpdateChecker::manualCheckFinished, [&] { ++finished; });
    auto progress = [this] { return form->findChild<QProgressDialog*>(QStringLiteral("UpdateCheck")); };

    Trigger("CheckForUpdate");
    ASSERT_NE(progress(), nullptr);
    EXPECT_TRUE(progress()->isVisible());
    EXPECT_EQ(progress()->labelText(), "Checking for updates...");
    EXPECT_EQ(progress()->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1; }, 10000));
    auto* cancel = progress()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "&Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 10000));
    EXPECT_FALSE(checker.Busy());
    EXPECT_TRUE(progress() == nullptr || !progress()->isVisible());
    server.Release(); // too late for the cancelled check

    // Asked again at once; the answer closes the progress and is told.
    Trigger("CheckForUpdate");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 2; }, 10000));
    EXPECT_TRUE(messages.Messages().empty()) << messages.LastText().toStdString();
    ASSERT_NE(checker.Progress(), nullptr);
    EXPECT_TRUE(checker.Progress()->isVisible());
    server.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, 10000));
    EXPECT_EQ(Texts(), std::vector<std::string>{"No update is available."});
    EXPECT_EQ(checker.Progress(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress() == nullptr; }, 10000));
}

TEST_F(UpdateCheck, TheStartUpNoticeShowsWhatTheServerHas) {
    form->SetUpdateChecker(&checker);
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("L50"), QStringLiteral("1"));
    Start();
    Publish(QStringLiteral("1.10.0"), maker);
    form->CheckUpdateStartTimerTimer();
    EXPECT_EQ(PanelText("STATUSPANEL4"), "Update Available");
    EXPECT_FALSE(Panel("STATUSPANEL4")->isHidden());

    // An unreachable server is no update, and nobody is told; nor is information not signed by the maker.
    server.Serve(kInfoPath, {404, "gone"});
    form->CheckUpdateStartTimerTimer();
    EXPECT_TRUE(Panel("STATUSPANEL4")->isHidden());
    Publish(QStringLiteral("1.10.0"), GenerateKeyPair());
    form->CheckUpdateStartTimerTimer();
    EXPECT_TRUE(Panel("STATUSPANEL4")->isHidden());
    EXPECT_TRUE(messages.Messages().empty());
}

} // namespace
