// Arbitrary bytes as a project file, read into a fresh session first with CheckOnly and then with
// Load, as the desktop Open command does. Besides the sanitizers, a read must keep the promises its
// callers rely on.

#include "files/ProjectFile.h"
#include "settings/Session.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class SilentMessages : public MessageService {
public:
    MessageResult Show(MessageKind, const QString&, MessageButtons buttons) override {
        return FirstButton(buttons);
    }
};

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentMessages messages;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Session session(std::make_unique<MemorySettingsStore>(), &messages);
    for (ReadMode mode : {ReadMode::CheckOnly, ReadMode::Load}) {
        const ReadResult r = ReadProjectData(session, bytes, mode);
        Check(r.ok == (r.failure == ReadFailure::None));
        Check(r.items >= 0 && r.items <= 251);
        Check(session.Project.SystemCount() <= 250);
        if (r.failure == ReadFailure::ContentError)
            Check(r.line >= 1 && r.message.endsWith(QLatin1Char('.')));
        if (r.ok && mode == ReadMode::Load) Check(session.Project.SystemCount() == r.items);
        if (r.ok && mode == ReadMode::CheckOnly) Check(session.Project.SystemCount() == 0);
        Check(!r.ok || (session.Settings.CurrencyMode >= 0 && session.Settings.CurrencyMode <= 3));
    }
    return 0;
}
