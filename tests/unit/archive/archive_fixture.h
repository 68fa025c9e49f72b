// A test machine whose drive C: is a fresh folder, with helpers to put and
// take host files there and to build index files byte by byte, the way
// other dBASE software lays them out.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/dbf_index.h"
#include "codeplug/records.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "settings/settings.h"
#include "support/test_machine.h"
#include "ui/ui_state.h"

namespace archive_test {

using Bytes = std::vector<uint8_t>;

class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallMachine(platform::MakeTestMachine());
        settings::settings = settings::Settings{};
        ui::ResetUi();
        codeplug::ResetCodeplugGlobals();
        archive::indexState.Reset();
        root_ = *platform::Pc().fs->HostPath("C:\\");
    }
    void TearDown() override {
        archive::CloseIndex();
        platform::InstallMachine(platform::MakeTestMachine());
    }

    std::string Host(const std::string& relative) const { return root_ + "/" + relative; }
    void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }
    void Put(const std::string& relative, const Bytes& bytes) const {
        std::ofstream out(Host(relative), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes Get(const std::string& relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }

    std::string root_;
};

struct FieldLayout {
    std::string name;
    char type;
    int length;
};

// A dBASE III table as another program would write it: any names, any
// number of fields, records given as the bytes after the deletion flag.
inline Bytes DbfTable(const std::vector<FieldLayout>& fields, const std::vector<std::string>& records,
                      uint32_t count, bool endMarker) {
    const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1;
    int recordLength = 1;
    for (const auto& f : fields) recordLength += f.length;
    Bytes b(static_cast<std::size_t>(headerLength), 0);
    b[0] = 0x03;
    b[1] = 124;  // 2024-05-17: another writer keeps its own date
    b[2] = 5;
    b[3] = 17;
    for (int k = 0; k < 4; ++k) b[4 + k] = static_cast<uint8_t>(count >> (8 * k));
    b[8] = static_cast<uint8_t>(headerLength);
    b[9] = static_cast<uint8_t>(headerLength >> 8);
    b[10] = static_cast<uint8_t>(recordLength);
    b[11] = static_cast<uint8_t>(recordLength >> 8);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        uint8_t* d = b.data() + 32 + 32 * i;
        for (std::size_t c = 0; c < fields[i].name.size() && c < 11; ++c) d[c] = static_cast<uint8_t>(fields[i].name[c]);
        d[11] = static_cast<uint8_t>(fields[i].type);
        d[16] = static_cast<uint8_t>(fields[i].length);
    }
    b[static_cast<std::size_t>(headerLength - 1)] = 0x0D;
    for (const std::string& r : records) {
        b.push_back(' ');
        std::string body = r;
        body.resize(static_cast<std::size_t>(recordLength - 1), ' ');
        b.insert(b.end(), body.begin(), body.end());
    }
    if (endMarker) b.push_back(0x1A);
    return b;
}

// The five fields of the archive with their lengths, under other names.
inline std::vector<FieldLayout> OtherNames() {
    return {{"SN", 'C', 10}, {"MDL", 'C', 16}, {"FILE", 'C', 12}, {"WHEN", 'D', 8}, {"WHO", 'C', 15}};
}

// A record body (after the deletion flag) of the archive's layout.
inline std::string RecordBody(const std::string& serial, const std::string& model, const std::string& file,
                              const std::string& yyyymmdd, const std::string& customer) {
    auto pad = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    return pad(serial, 10) + pad(model, 16) + pad(file, 12) + pad(yyyymmdd, 8) + pad(customer, 15);
}

inline uint32_t Count(const Bytes& b) { return b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24; }

}  // namespace archive_test
