// qx71-mkimage MODELCODE SERIAL OUT: writes the factory codeplug image of a
// model (its code byte, 1..145) with a serial number, 2560 bytes, as the
// virtual radio and the archive keep images.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codeplug/factory_image.h"
#include "codeplug/image.h"
#include "codeplug/radio_error.h"

// Exits with 2 for a bad command line and 1 when the image cannot be built or written. The output
// file is opened only after the image is built, so a refused model or serial leaves an existing
// file alone.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qx71-mkimage MODELCODE SERIAL OUT\n");
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    // Base 0 takes decimal, hex and octal: 17, 0x11 and 021 all mean 17.
    const long code = std::strtol(argv[1], &end, 0);
    // errno catches overflow, end == argv[1] a text without digits, and *end trailing characters
    // as in "12x". The range keeps the cast to uint8_t below exact.
    if (errno != 0 || end == argv[1] || *end != '\0' || code < 0 || code > 255) {
        std::fprintf(stderr, "qx71-mkimage: model code byte 0..255 expected, not '%s'\n", argv[1]);
        return 2;
    }
    const std::string serial = argv[2];
    if (serial.size() != 10) {
        std::fprintf(stderr, "qx71-mkimage: the serial number has 10 characters\n");
        return 2;
    }
    unsigned char image[codeplug::kImageSize];
    const int err = codeplug::BuildFactoryImage(static_cast<uint8_t>(code), serial, image);
    if (err != 0) {
        std::fprintf(stderr, "qx71-mkimage: error %d: %s\n", err,
                     std::string(codeplug::RadioErrorText(err)).c_str());
        return 1;
    }
    std::FILE* f = std::fopen(argv[3], "wb");
    if (!f) {
        std::fprintf(stderr, "qx71-mkimage: cannot create %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    const bool ok = std::fwrite(image, 1, sizeof image, f) == sizeof image;
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its result counts too, since buffered bytes may fail only then.
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "qx71-mkimage: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
