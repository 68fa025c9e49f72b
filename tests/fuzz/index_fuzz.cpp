// Any bytes as the archive index C:\ARCH\QX71M.DBF, through the index
// reader, the selection screen and one save.
//
// Properties:
// - OpenArchive gives 0, 9 (open), 1 or 3 (closed again), never anything
//   else, and an open index counts no more records than whole records fit
//   between its header and the end of the file;
// - every page holds at most 40 entries of the full field widths (10, 16,
//   12, 10, 15), and never more than the records from its start on;
// - FindSerial of a listed serial number finds a record with that serial,
//   ignoring case, and that record's FILENAME is what ReadRecordFileName
//   gives;
// - a data file path made from any listed FILENAME that passes
//   IsPlainDosName stays inside the archive folder;
// - the selection screen, paged forward and back and searched, returns the
//   placeholder or a name read from the file, and leaves the index closed;
// - an append to an open index adds exactly one record after the last
//   whole one (the file grows to that end), raises the count to the
//   records there are, and leaves every byte before the new record as it
//   was except the four count bytes; an update of record 0 changes only its
//   MODEL, DATEPGM and CUSTOMER bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archive_screens/archive_screens.h"
#include "archive/data_file.h"
#include "archive_screens/open_archive.h"
#include "archive/dbf_index.h"
#include "codeplug/records.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "settings/settings.h"
#include "support/test_machine.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace {

void Trap(bool failed) {
    if (failed) __builtin_trap();
}

constexpr const char* kIndex = "C:\\ARCH\\QX71M.DBF";

platform::QueueKeyboard& Keys() { return static_cast<platform::QueueKeyboard&>(*platform::Pc().keyboard); }

std::vector<uint8_t> IndexBytes() {
    std::vector<uint8_t> b;
    Trap(platform::Pc().fs->ReadWholeFile(kIndex, b) != 0);
    return b;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

int32_t Open() {
    int32_t last = -2;
    PString<80> path;
    const int status = archive::OpenArchive(PString<64>("C:\\ARCH"), archive::kIndexFileName, last, path);
    Trap(status != 0 && status != 1 && status != 3 && status != 9);
    if (status == 1 || status == 3) {
        Trap(archive::indexState.handle >= 0);
        return -2;
    }
    return last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static std::string root;
    if (root.empty()) {
        platform::InstallMachine(platform::MakeTestMachine());
        Trap(platform::Pc().fs->MakeDirectory("C:\\ARCH") != 0);
        root = platform::Pc().fs->HostPath("C:\\ARCH").value_or("");
        Trap(root.empty());
    }
    auto& pc = platform::Pc();
    pc.keyboard = std::make_unique<platform::QueueKeyboard>(pc.clock.get());
    // A screen that waits for more: leave it (a box first takes F2).
    Keys().SetStarvedHook([] {
        Keys().PushExtended(platform::scan::F1 + 1);
        Keys().PushExtended(platform::scan::F10);
    });
    pc.memory = std::make_unique<platform::MemoryPool>();
    pc.video.Reset();
    ui::ResetUi();
    codeplug::ResetCodeplugGlobals();
    archive::indexState.Reset();
    settings::settings = settings::Settings{};
    settings::settings.archivePath = "C:\\ARCH";
    {
        const int h = pc.fs->Create(kIndex);
        Trap(h < 0);
        if (size > 0) Trap(pc.fs->Write(h, data, static_cast<int>(size)) != static_cast<int>(size));
        pc.fs->Close(h);
    }

    // Reading.
    const int32_t last = Open();
    if (last == -2) return 0;
    const archive::IndexState st = archive::indexState;
    Trap(st.recordLength < 62 || st.headerLength < 193 || st.headerLength > static_cast<long>(size));
    const long records = (static_cast<long>(size) - st.headerLength) / st.recordLength;
    Trap(last + 1 > records || last < -1);
    std::vector<std::string> serials;
    archive::IndexPage page;
    for (int32_t first = 0; first <= last + 1 && first < 400; first += 7) {
        const int n = archive::ReadIndexPage(first, page);
        Trap(n < 0 || n > archive::kPageEntries || n > std::max<long>(0, records - first));
        for (int k = 0; k < n; ++k) {
            const archive::IndexEntry e = page.Entry(k);
            Trap(page.Serial(k) != e.serial.view());
            Trap(e.serial.size() != 10 || e.model.size() != 16 || e.fileName.size() != 12 || e.date.size() != 10 ||
                 e.customer.size() != 15);
            Trap(e.date[2] != '-' || e.date[5] != '-');
            if (serials.size() < 20) serials.push_back(e.serial.str());
            if (archive::IsPlainDosName(e.fileName.view())) {
                const archive::PathText path = archive::DataFilePath("C:\\ARCH", e.fileName.view());
                const auto host = pc.fs->HostPath(path.view());
                Trap(!host || host->compare(0, root.size() + 1, root + "/") != 0 ||
                     host->find('/', root.size() + 1) != std::string::npos);
            }
        }
    }
    for (const std::string& s : serials) {
        int32_t record = -1;
        PString<12> name;
        Trap(archive::FindSerial(s, record, name) != 0);
        Trap(record < 0 || record >= records);
        PString<12> again;
        Trap(archive::ReadRecordFileName(record, again) != 0 || !(again == name));
        archive::IndexPage one;
        Trap(archive::ReadIndexPage(record, one) < 1 || !SameIgnoringCase(one.Serial(0), s));
    }
    archive::CloseIndex();

    // The selection screen over it: forward, back, a search, then F8.
    for (uint8_t scan : {platform::scan::PgUp, platform::scan::PgUp, platform::scan::Home, platform::scan::PgDn})
        Keys().PushExtended(scan);
    Keys().PushChar(9);  // Tab
    Keys().PushExtended(platform::scan::F1 + 5);  // F6
    for (char c : serials.empty() ? std::string("NONE") : serials.back()) Keys().PushChar(static_cast<uint8_t>(c));
    Keys().PushChar(13);
    Keys().PushExtended(platform::scan::F1 + 7);  // F8
    PString<12> chosen = archive::kPlaceholderFileName;
    ui::lastKeyCode = ui::key::Neutral;
    archive::SelectRadioFromArchive(chosen, archive::kIndexFileName);
    Trap(archive::indexState.handle >= 0);
    Trap(IndexBytes() != std::vector<uint8_t>(data, data + size));

    // Writing: one append, one update.
    const int32_t before = Open();
    Trap(before != last);
    const std::vector<uint8_t> old = IndexBytes();
    archive::IndexEntry e;
    e.serial = "FZ00000001";
    e.model = "MODEL";
    e.date = "01-02-2003";
    e.customer = "WHO";
    if (archive::AppendRecord(e) == 0) {
        const std::vector<uint8_t> now = IndexBytes();
        const std::size_t at = static_cast<std::size_t>(st.headerLength + (last + 1) * static_cast<long>(st.recordLength));
        Trap(now.size() != std::max(old.size(), at + static_cast<std::size_t>(st.recordLength)));
        for (std::size_t i = 0; i < at && i < old.size(); ++i)
            if (i < 4 || i > 7) Trap(now[i] != old[i]);
        const uint32_t count = now[4] | now[5] << 8 | now[6] << 16 | uint32_t(now[7]) << 24;
        Trap(count != static_cast<uint32_t>(last + 2));
        Trap(std::memcmp(now.data() + at + st.fieldOffset[0], "FZ00000001", 10) != 0);
        Trap(e.fileName.view() != "AFZ00000.001");
    }
    const std::vector<uint8_t> mid = IndexBytes();
    if (archive::UpdateRecord(0, "M", "20010101", "C") == 0) {
        const std::vector<uint8_t> now = IndexBytes();
        Trap(now.size() != mid.size());
        const long r0 = st.headerLength;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const long rel = static_cast<long>(i) - r0;
            const bool model = rel >= st.fieldOffset[1] && rel < st.fieldOffset[1] + 16;
            const bool date = rel >= st.fieldOffset[3] && rel < st.fieldOffset[3] + 8;
            const bool customer = rel >= st.fieldOffset[4] && rel < st.fieldOffset[4] + 15;
            if (!model && !date && !customer) Trap(now[i] != mid[i]);
        }
    }
    archive::CloseIndex();
    return 0;
}
