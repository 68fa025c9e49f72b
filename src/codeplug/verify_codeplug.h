// Reading back a codeplug just programmed and comparing it byte for byte
// with the image that was sent: a radio can acknowledge a write and keep
// its old bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace codeplug {

// Reads every block of the radio on the bus back, told to the bus observer
// as the Verify transfer (the screens show "Verifying Codeplug Block n of
// m" and the progress bar where PROGRAM showed them), and lists the blocks (numbered from 1 as on the counter)
// whose bytes differ from `image`.  The radio must be the one the image
// was written into (its serial number and model code): another one gets
// BusOtherRadio, as a lost link that comes back as another radio does.
// errorWord: 0 when every block was read (differing then says what read
// back otherwise); else the bus status of the failed block, or 40.
void VerifyCodeplug(const uint8_t* image, uint16_t& errorWord, std::vector<int>& differing);

// The blocks whose bytes differ between two images of `size` bytes.
std::vector<int> DifferingBlocks(const uint8_t* a, const uint8_t* b, int size);

// What codeplug block `block` holds, by the names the list of changes
// uses ("MODE 01", "SCAN LIST 03", "MKT 2", "SERIAL NUMBER"), in order,
// each once.
std::vector<std::string> BlockFields(int block);

// The VERIFY FAILED box's two naming lines for these blocks, each at most
// `width` characters ("Blocks 3, 70" / "Holding: SERIAL NUMBER, MODE 01"),
// ending in "..." when there are more than fit.
std::string DifferingBlocksLine(const std::vector<int>& blocks, std::size_t width);
std::string DifferingFieldsLine(const std::vector<int>& blocks, std::size_t width);

}  // namespace codeplug
