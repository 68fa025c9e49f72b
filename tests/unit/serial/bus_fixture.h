// A test PC with the virtual radio on COM1 over the in-process line, on
// virtual time.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "codeplug/records.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "serial/bus_driver.h"
#include "serial/bus_protocol.h"
#include "serial/radio_services.h"
#include "settings/settings.h"
#include "sim/sim_line.h"
#include "sim/virtual_radio.h"
#include "support/test_machine.h"
#include "ui/colours.h"
#include "ui/keys.h"
#include "ui/ui_state.h"

// Puts a simulated radio on COM1 of a test PC so that bus tests can run the serial code against
// it. SetUp clears the program's global state, the helpers bring the bus to a known rate with an
// empty frame log, and tests then inject faults and count the requests heard.
class BusFixture : public ::testing::Test {
protected:
    // Some tests call this again for each case, so it must rebuild everything; the machine comes
    // first because later steps reach it through Pc().
    void SetUp() override {
        platform::InstallMachine(platform::MakeTestMachine());
        platform::machineOptions = platform::MachineOptions{};
        ui::ResetUi();
        settings::settings = settings::Settings{};
        ui::colours = ui::kColourDefaults;
        codeplug::ResetCodeplugGlobals();
        serial::ResetDriverState();
        serial::ResetBusState();
        serial::ResetBusServices();
        radio = std::make_shared<sim::VirtualRadio>();
        ASSERT_EQ(radio->LoadFactory(2, "TEST000001"), 0);
        platform::Pc().com[0].SetLine(std::make_unique<sim::SimLine>(radio));
        serial::SaveSerialPorts(serial::kIdleLine.baud, serial::kIdleLine.lineControl);
    }
    void TearDown() override { platform::InstallMachine(nullptr); }

    // The count in the text matters: "nak:5" spoils all five attempts of an exchange, "nak:4" lets
    // the fifth succeed.
    void Inject(const std::string& faultText) {
        sim::Fault f;
        std::string error;
        ASSERT_TRUE(sim::ParseFault(faultText, f, error)) << error;
        radio->InjectFault(f);
    }
    uint64_t Now() { return platform::Pc().clock->NowMicros(); }
    // Slow rate and radio stopped, frames forgotten.
    void Stopped() {
        serial::SetSlowRate();
        serial::StopRadio();
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(serial::services.busStatus, 0);
        radio->ClearFrames();
    }
    void Connected() {
        serial::ConnectBus();
        ASSERT_EQ(serial::services.busStatus, 0);
        ASSERT_TRUE(radio->Fast());
        radio->ClearFrames();
    }

    // Shared with the line on COM1, so tests inspect the same radio the program talks to.
    std::shared_ptr<sim::VirtualRadio> radio;
};
