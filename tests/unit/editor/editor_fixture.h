// A factory codeplug decoded into the records, as READ leaves it, and the
// image the encoder makes of the records without changing them.
#pragma once
#include <gtest/gtest.h>

#include "codeplug/encoder.h"
#include "codeplug/factory_image.h"
#include "codeplug_screens/accept_codeplug.h"
#include "codeplug/records.h"
#include "modules/editor/history.h"
#include "support/test_machine.h"
#include "unit/codeplug/codeplug_fixture.h"

namespace editortest {

// Model code 91: VHF, 1 to 99 modes, four factory modes on scan list 1.
constexpr uint8_t kVhfModel = 91;

inline void LoadFactory(uint8_t modelCode, const char* serial) {
    fixture::Image img = fixture::Erased();
    ASSERT_EQ(codeplug::BuildFactoryImage(modelCode, serial, img.data()), 0);
    const fixture::DecodeResult r = fixture::Decode(img.data());
    ASSERT_EQ(r.internalError, 0);
    ASSERT_EQ(r.externalError, 0);
    codeplug::AcceptDecodedCodeplug();
}

// The image of the codeplug in memory, encoded from a copy: the codeplug
// in memory stays as it is.
inline fixture::Image ImageNow() {
    codeplug::Codeplug copy = codeplug::memory.codeplug;
    fixture::Image img = fixture::Erased();
    uint16_t error = 0xBEEF;
    codeplug::EncodeCodeplug(copy, img.data(), error);
    EXPECT_EQ(error, 0);
    return img;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallMachine(platform::MakeTestMachine());
        codeplug::ResetCodeplugGlobals();
        LoadFactory(kVhfModel, "7761234567");
        editor::history().Forget();
    }
};

}  // namespace editortest
