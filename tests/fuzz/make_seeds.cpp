// fuzz_make_seeds CORPUS HELPFILE: writes the starting corpus of the bus, codeplug,
// config, help and index targets into CORPUS/<target>/ (the files kept under
// tests/fuzz/corpus/).  Run it again only to add seeds: a saved file is a
// regression input and stays as it is.
//
// The bus answers and the configuration records are written byte by byte
// from their layouts here, not by the program's encoders; the codeplug seeds
// are made by the codeplug's own encoder from decoded records (an image of
// 2560 bytes with its checksums cannot sensibly be written by hand), and
// each one is decoded again here to prove it holds what it is kept for.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/encoder.h"
#include "codeplug/factory_image.h"
#include "codeplug/image.h"
#include "codeplug/records.h"
#include "codeplug/validation.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path corpus;

void Save(const std::string& target, const std::string& name, const Bytes& data) {
    const fs::path dir = corpus / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz_make_seeds: cannot write %s\n", (dir / name).c_str());
        std::exit(1);
    }
    std::printf("%s/%s: %zu bytes\n", target.c_str(), name.c_str(), data.size());
}

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_make_seeds: %s\n", what);
        std::exit(1);
    }
}

// --- bus ---------------------------------------------------------------------
// Input: control byte, separator, then the answers split by the separator.
// A response frame on the wire: 0x1C, then every body byte as two nibble
// characters 0x30 + nibble: 0x00, the response code, L, two address bytes,
// L data bytes, the checksum (two's complement of the sum before it).
constexpr uint8_t kSeparator = 0x7E;  // never a frame character

Bytes Response(uint8_t code, const Bytes& data, bool goodChecksum = true) {
    Bytes body{0x00, code, static_cast<uint8_t>(data.size()), 0x00, 0x00};
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : body) sum += b;
    body.push_back(static_cast<uint8_t>(((0x100 - (sum & 0xFF)) & 0xFF) ^ (goodChecksum ? 0 : 0x01)));
    Bytes chars{0x1C};
    for (uint8_t b : body) {
        chars.push_back(static_cast<uint8_t>(0x30 + (b >> 4)));
        chars.push_back(static_cast<uint8_t>(0x30 + (b & 0x0F)));
    }
    return chars;
}
Bytes Ack() { return Response(0x00, {0x00}); }
// A read of count c answers c data bytes; the first answers the request's
// leading 0x00 and is dropped by the transaction.
Bytes ReadAnswer(std::string_view bytes) {
    Bytes data{0x00};
    for (char c : bytes) data.push_back(static_cast<uint8_t>(c));
    return Response(0x00, data);
}
Bytes Silent() { return {}; }

Bytes BusInput(uint8_t control, std::initializer_list<Bytes> answers) {
    Bytes in{control, kSeparator};
    bool first = true;
    for (const Bytes& a : answers) {
        if (!first) in.push_back(kSeparator);
        first = false;
        in.insert(in.end(), a.begin(), a.end());
    }
    return in;
}

void BusSeeds() {
    // Control bits 0-2: the operation; 3-6: stop, fast mode, tune and receive
    // test flags for the recovery to replay; bit 7: fast rate off.
    Save("bus", "op0_read_ok", BusInput(0x00, {ReadAnswer("ABCDEFGH")}));
    Save("bus", "op1_write_ok", BusInput(0x01, {Ack()}));
    Save("bus", "op1_no_program_ack", BusInput(0x01, {Response(0x26, {0x00})}));
    Save("bus", "op2_block_ok", BusInput(0x02, {ReadAnswer("01234567"), ReadAnswer("89")}));
    Save("bus", "op3_write_block_ok", BusInput(0x03, {Ack(), Ack()}));
    Save("bus", "op4_model_ok", BusInput(0x04, {Ack(), ReadAnswer("\x8C")}));
    Save("bus", "op5_serial_ok", BusInput(0x05, {Ack(), ReadAnswer("TEST0000"), ReadAnswer("01")}));
    Save("bus", "op6_connect_read_reset_ok",
         BusInput(0x06, {Ack(), Ack(), ReadAnswer("abcdefgh"), Ack()}));
    Save("bus", "op7_check_serial_ok",
         BusInput(0x07, {Ack(), Ack(), ReadAnswer("TEST0000"), ReadAnswer("01")}));
    Save("bus", "op7_check_serial_other_radio",
         BusInput(0x87, {Ack(), Ack(), ReadAnswer("OTHER000"), ReadAnswer("02"), Ack()}));
    // A radio that never answers the stop: the identity reads end there
    // (they once went on to a second failing command), and a serial read
    // whose second chunk never comes still gives ten characters.
    Save("bus", "op4_stop_fails", BusInput(0x04, {}));
    Save("bus", "op5_stop_fails", BusInput(0x05, {}));
    Save("bus", "op5_second_chunk_fails", BusInput(0x05, {Ack(), ReadAnswer("TEST0000")}));
    // Five silent attempts, then the recovery of all four modes (each of
    // its exchanges answered), then the caller's request once more.
    Save("bus", "op0_recovery_all_modes",
         BusInput(0x78, {Silent(), Silent(), Silent(), Silent(), Silent(), Ack(), Ack(), Ack(), Ack(),
                         ReadAnswer("RECOVERY")}));
    // A negative acknowledge, a bad checksum, a parity error marked on a
    // character (0x84 before it), a NAK with a bad checksum (checksum
    // first) and an answer that stops after three characters: every attempt
    // spoilt another way, then the recovery of the stop and fast modes
    // (flags 0x18) and the rest of the block.
    Save("bus", "op2_spoilt_attempts",
         BusInput(0x1A, {Response(0x25, {0x00}), Response(0x00, {0x00}, false),
                         [] {
                             Bytes b = ReadAnswer("01234567");
                             b.insert(b.begin() + 3, 0x84);
                             return b;
                         }(),
                         Response(0x25, {0x00}, false), Bytes{0x1C, 0x30, 0x30, 0x30}, Ack(), Ack(),
                         ReadAnswer("01234567"), ReadAnswer("89")}));
    // A character every 12.6 ms (a pause of 4 units and the character's
    // 10.5 ms at 952 baud) for 10 s: the line never becomes quiet for 35
    // units, the next attempt ends as a busy line.
    Bytes chatter;
    for (int i = 0; i < 800; ++i) {
        chatter.push_back(0x91);  // (0x91 - 0x8F)^2 = 4 units
        chatter.push_back('x');
    }
    Save("bus", "op0_busy_line", BusInput(0x00, {chatter, Silent(), Silent(), Silent(), Silent()}));
    // An answer that starts late (silence of 49^2 units, longer than the
    // 1900-unit start wait) and a response of the largest length byte that
    // stops short; then nothing more.
    Save("bus", "op0_late_and_short",
         BusInput(0x00, {Bytes{0xC0, 0x1C, 0x30, 0x30}, Bytes{0x1C, 0x30, 0x30, 0x30, 0x30, 0x3F, 0x3F}}));
}

// --- codeplug ----------------------------------------------------------------
using Image = std::array<uint8_t, codeplug::kImageBufferSize>;

bool Decode(const uint8_t* image) {
    codeplug::ClearDecodedRecords();
    codeplug::WarningList warnings;
    uint16_t err = 0;
    codeplug::ValidateInternalArea(codeplug::memory.codeplug, image, err, &warnings);
    if (err != 0) return false;
    codeplug::ValidateExternalArea(codeplug::memory.codeplug, image, err, &warnings);
    return err == 0;
}

Image Factory(uint8_t modelCode) {
    Image img;
    img.fill(0xFF);
    Require(codeplug::BuildFactoryImage(modelCode, "SEED000001", img.data()) == 0, "factory image");
    return img;
}

Image Encode() {
    Image img;
    img.fill(0xFF);
    uint16_t err = 0;
    codeplug::EncodeCodeplug(codeplug::memory.codeplug, img.data(), err);
    Require(err == 0, "encoding a seed");
    return img;
}

void SaveImage(const std::string& name, const Image& img) {
    Save("codeplug", name, Bytes(img.begin(), img.begin() + codeplug::kImageSize));
}

void CodeplugSeeds() {
    using namespace codeplug;
    // Factory images of UHF, VHF and low-band models of three classes: every check of
    // the validation passes and the whole decode and encode runs.
    for (const uint8_t code : {uint8_t{140}, uint8_t{51}, uint8_t{2}, uint8_t{121}}) {
        const Image img = Factory(code);
        Require(Decode(img.data()), "a factory image decodes");
        SaveImage("factory_" + std::to_string(code), img);
    }

    // Type 1 signalling in the older block form, without the 0xE marker in
    // byte 8: sig1E (25) does not fit the marker's nibble, so the encoder
    // writes the older form.  An encode once lost it (found by the fuzzer).
    Image img = Factory(140);
    Require(Decode(img.data()), "decode");
    memory.codeplug.signallingType = 1;
    memory.codeplug.radioWide.opt33b7 = 1;
    memory.codeplug.radioWide.sig1 = Sig1Settings{3, 4, 0x5A, 1478, 25, 43, 1, 1};
    img = Encode();
    const uint8_t* block = img.data() + off::kSignallingBlock;
    // By the layout: 1478 as BCD 0x14 0x78; the older form holds sig1F then
    // sig1E, both BCD: 0x43 0x25.
    Require(block[6] == 0x14 && block[7] == 0x78 && block[8] == 0x43 && block[9] == 0x25,
            "the type 1 block in the older form");
    Require(Decode(img.data()) && memory.codeplug.signallingType == 1 && memory.codeplug.radioWide.sig1.sig1E == 25 &&
                memory.codeplug.radioWide.sig1.sig1F == 43,
            "the older type 1 block decodes as written");
    SaveImage("sig1_without_marker", img);

    // Tones of 1000 Hz or more, written as five-digit codes ("10000",
    // "12150"): read as four digits they once came back ten times too low.
    img = Factory(140);
    Require(Decode(img.data()) && memory.codeplug.personality.modeCount >= 1, "decode");
    ModeEntry& m = memory.codeplug.personality.modes[0];
    m.rxSquelchType = squelch::kTkt;
    m.rxCode = "12150";
    m.txSquelchType = squelch::kTkt;
    m.txCode = "10000";
    memory.codeplug.personality.squelchPairs[0].rxType = squelch::kTkt;
    memory.codeplug.personality.squelchPairs[0].rxCode = "10000";
    memory.codeplug.personality.squelchPairs[0].txType = squelch::kTkt;
    memory.codeplug.personality.squelchPairs[0].txCode = " 670";
    img = Encode();
    Require(Decode(img.data()) && memory.codeplug.personality.modes[0].rxCode == std::string_view("12150") &&
                memory.codeplug.personality.modes[0].txCode == std::string_view("10000") &&
                memory.codeplug.personality.squelchPairs[0].rxCode == std::string_view("10000"),
            "the five-digit tones decode as written");
    SaveImage("tone_five_digits", img);

    // Signalling types 2, 3 and 4 with values in every field, and modes with
    // every squelch type.
    for (uint8_t type = 2; type <= 4; ++type) {
        img = Factory(140);
        Require(Decode(img.data()), "decode");
        memory.codeplug.signallingType = type;
        RadioWideRecord& r = memory.codeplug.radioWide;
        for (int k = 0; k < 8; ++k) {
            r.sig2.sig2Flags[k] = static_cast<uint8_t>(k & 1);
            r.sig2.sig2Low[k] = static_cast<uint16_t>(k + 3);
            r.sig2.sig2High[k] = static_cast<uint16_t>(15 - k);
        }
        r.sig2.sig2P = 1, r.sig2.sig2Q = 2, r.sig2.sig2R = 3, r.sig2.sig2S = 4;
        r.sig2.sig2T = 5, r.sig2.sig2U = 6, r.sig2.sig2V = 7, r.sig2.sig2W = 8;
        for (int k = 0; k < 9; ++k) r.sig3.sig3Values[k] = static_cast<uint16_t>(0x11 * k);
        r.sig3.sig3J = 0xA5, r.sig3.sig3K = 0x5A, r.sig3.sig3L = 1, r.sig3.sig3M = 1;
        r.sig4.sig4A = 0x1234, r.sig4.sig4B = 0xFEDC, r.sig4.sig4C = 0x0F0F;
        r.sig4.sig4D = 0x77, r.sig4.sig4E = 9, r.sig4.sig4F = 6;
        r.sig4.sig4G = r.sig4.sig4H = r.sig4.sig4I = r.sig4.sig4J = 1;
        const int modes = memory.codeplug.personality.modeCount;
        static const uint8_t kTypes[] = {squelch::kDkt, squelch::kInvDkt, squelch::kTkt, squelch::kCsq};
        static const char* kCodes[] = {"023", "754", " 670", ""};
        for (int i = 0; i < modes; ++i) {
            ModeEntry& e = memory.codeplug.personality.modes[i];
            e.rxSquelchType = kTypes[i % 4];
            e.rxCode = kCodes[i % 4];
            e.txSquelchType = kTypes[(i + 1) % 4];
            e.txCode = kCodes[(i + 1) % 4];
        }
        img = Encode();
        Require(Decode(img.data()) && memory.codeplug.signallingType == type, "a signalling type decodes as written");
        SaveImage("sig" + std::to_string(type) + "_all_squelch_types", img);
    }

    // Refused: a model code byte (44) that is not in the model table, and a
    // tuning checksum one off (a warning only: the decode goes on).
    img = Factory(140);
    img[44] = 0x07;
    Require(!Decode(img.data()), "an unknown model is refused");
    SaveImage("unknown_model", img);
    img = Factory(140);
    img[0x40] ^= 0x01;  // inside the first tuning checksum's range
    SaveImage("tuning_checksum_off", img);
}

// --- config ------------------------------------------------------------------
// 212 bytes: reserved word, eight colours (2-9), three paths of a length
// byte and 65 positions (10, 76, 142), the radio port (208) and the second
// port (210), 16-bit low byte first.
Bytes ConfigRecord(std::initializer_list<std::string_view> paths, uint16_t radioPort) {
    Bytes r(212, 0x20);
    r[0] = r[1] = 0;
    const uint8_t colours[] = {0x1F, 0x0F, 0x07, 0x0E, 0x0B, 0x70, 0x0C, 0x01};
    for (int i = 0; i < 8; ++i) r[static_cast<size_t>(2 + i)] = colours[i];
    size_t at = 10;
    for (std::string_view p : paths) {
        r[at] = static_cast<uint8_t>(p.size());
        for (size_t i = 0; i < p.size() && i < 65; ++i) r[at + 1 + i] = static_cast<uint8_t>(p[i]);
        at += 66;
    }
    r[208] = static_cast<uint8_t>(radioPort & 0xFF);
    r[209] = static_cast<uint8_t>(radioPort >> 8);
    r[210] = 2;
    r[211] = 0;
    return r;
}

void ConfigSeeds() {
    Save("config", "ordinary", ConfigRecord({"C:\\PSDB", "C:\\ARCHIVE", "C:\\BACKUP"}, 1));
    Bytes mono = ConfigRecord({"C:\\PSDB", "ARCH", "C:\\BACKUP\\OLD"}, 2);
    mono[0] = 0x01;  // bit 0 of the reserved word: the target draws monochrome
    Save("config", "monochrome_com2", mono);
    // Path length bytes above 65 (taken as 65), blank paths, a port number
    // the program does not know.
    Bytes odd = ConfigRecord({"", "", ""}, 7);
    odd[10] = 0xFF;
    odd[76] = 66;
    Save("config", "long_length_bytes", odd);
    // Paths that try to leave their drive.
    Save("config", "paths_leaving_the_drive", ConfigRecord({"..\\..\\ETC", "C:\\..\\..", "\\..\\X"}, 1));
    // A record with a byte more than a record, and one short of one.
    Bytes longer = ConfigRecord({"C:\\A", "C:\\B", "C:\\C"}, 1);
    longer.push_back(0x55);
    Save("config", "one_byte_more", longer);
    Bytes shorter = ConfigRecord({"C:\\A", "C:\\B", "C:\\C"}, 1);
    shorter.pop_back();
    Save("config", "one_byte_short", shorter);
}

// --- help --------------------------------------------------------------------
void HelpSeeds(const fs::path& helpFile) {
    std::ifstream in(helpFile, std::ios::binary);
    Require(static_cast<bool>(in), "cannot read the help file");
    const Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Require(whole.size() > 64, "help file too small");
    // The compiled help file of data/help: every topic and page decodes.
    Save("help", "program_help_file", whole);
    // Cut in the middle of its pages: the last topics point past the end.
    Save("help", "cut_in_a_page", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3)));
    // Cut inside the index.
    const size_t header = whole[0] | (whole[1] << 8);
    Save("help", "cut_in_the_index",
         Bytes(whole.begin(), whole.begin() + static_cast<long>(header > 20 ? header / 2 : whole.size() / 2)));
}

// --- index -------------------------------------------------------------------
// QX71M.DBF as the program writes it (194-byte header: version 3, the date
// 0x57 0x03 0x0A, count, header length 194, record length 62, five field
// descriptors, 0x0D, a filler byte) and as other dBASE software writes it
// (a 193-byte header, more fields, a 0x1A after the records), and damaged.
Bytes DbfHeader(const std::vector<std::pair<std::string, int>>& fields, uint32_t count, bool filler) {
    const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1 + (filler ? 1 : 0);
    int recordLength = 1;
    for (const auto& f : fields) recordLength += f.second;
    Bytes b(static_cast<std::size_t>(headerLength), 0);
    b[0] = 0x03;
    b[1] = 0x57;
    b[2] = 0x03;
    b[3] = 0x0A;
    for (int k = 0; k < 4; ++k) b[4 + k] = static_cast<uint8_t>(count >> (8 * k));
    b[8] = static_cast<uint8_t>(headerLength);
    b[9] = static_cast<uint8_t>(headerLength >> 8);
    b[10] = static_cast<uint8_t>(recordLength);
    b[11] = static_cast<uint8_t>(recordLength >> 8);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        uint8_t* d = b.data() + 32 + 32 * i;
        for (std::size_t c = 0; c < fields[i].first.size(); ++c) d[c] = static_cast<uint8_t>(fields[i].first[c]);
        d[11] = i == 3 ? 'D' : 'C';
        d[16] = static_cast<uint8_t>(fields[i].second);
    }
    b[32 + 32 * fields.size()] = 0x0D;
    return b;
}

void AddRecord(Bytes& b, const std::string& body, int recordLength) {
    std::string r = " " + body;
    r.resize(static_cast<std::size_t>(recordLength), ' ');
    b.insert(b.end(), r.begin(), r.end());
}

void IndexSeeds() {
    const std::vector<std::pair<std::string, int>> ours = {
        {"SERIAL", 10}, {"MODEL", 16}, {"FILENAME", 12}, {"DATEPGM", 8}, {"CUSTOMER", 15}};
    Save("index", "fresh_empty", DbfHeader(ours, 0, true));
    Bytes three = DbfHeader(ours, 3, true);
    AddRecord(three, "SIM0000001K71R5WJN1C      ASIM0000.00119900704ACME RADIO", 62);
    AddRecord(three, "sim0000002K71R5WJN1C      ASIM0000.00220011231", 62);
    AddRecord(three, "12345     K71R5WJN1C      A12345  .   19871010FLEET", 62);
    Save("index", "three_radios", three);
    Bytes eof = three;
    eof.push_back(0x1A);
    Save("index", "three_radios_eof_marker", eof);
    const std::vector<std::pair<std::string, int>> theirs = {
        {"SN", 10}, {"MDL", 16}, {"FILE", 12}, {"WHEN", 8}, {"WHO", 15}, {"NOTE", 5}};
    Bytes other = DbfHeader(theirs, 2, false);
    AddRecord(other, "AB100     M1              AAB100  .   20240517SHOP           xyz", 67);
    AddRecord(other, "AB200     M2              ..\\QX71.CFG 20231101FLEET", 67);
    other.push_back(0x1A);
    Save("index", "other_writer_six_fields", other);
    Bytes millions = three;
    millions[4] = 0x80;
    millions[5] = 0x96;
    millions[6] = 0x98;  // 10,000,000 records claimed
    Save("index", "count_claims_millions", millions);
    Bytes beyond = three;
    beyond[8] = 0x00;
    beyond[9] = 0x40;  // header length 16384
    Save("index", "header_length_beyond_file", beyond);
    Bytes cut(three.begin(), three.begin() + 150);
    Save("index", "header_cut_short", cut);
    Bytes garbage = DbfHeader(ours, 1, true);
    Bytes junk(62);
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 37 + 1);
    garbage.insert(garbage.end(), junk.begin(), junk.end());
    Save("index", "garbage_record", garbage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS HELPFILE\n");
        return 2;
    }
    corpus = argv[1];
    BusSeeds();
    CodeplugSeeds();
    ConfigSeeds();
    HelpSeeds(argv[2]);
    IndexSeeds();
    return 0;
}
