#pragma once

// The update check as the main window sees it. The network client comes later; until then the
// program runs with NoUpdateChecker, which never finds a newer version.

class MessageService;

class IUpdateChecker {
public:
    virtual ~IUpdateChecker() = default;
    // checkOnly: the silent check at start-up; the caller waits and only the result counts.
    // Otherwise the check the person asked for: it tells the person what it found and the result
    // is not used.
    virtual bool CheckForUpdate(bool checkOnly) = 0;
};

class NoUpdateChecker : public IUpdateChecker {
public:
    explicit NoUpdateChecker(MessageService& messages) : messages_(messages) {}
    bool CheckForUpdate(bool checkOnly) override;

private:
    MessageService& messages_;
};
