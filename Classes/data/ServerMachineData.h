#pragma once
// One machine of the server's open-machines or locked-machines reply, as AppSettings keeps it for the
// running process.

#include <string>
#include <utility>

struct ServerMachineData {
    ServerMachineData() = default;
    ServerMachineData(std::string tag, std::string date) : machineName(std::move(tag)), endDate(std::move(date)) {}

    std::string machineName;  // the reply's "machine_name": the machine's theme tag
    std::string endDate;      // the reply's "endDate" as sent ("UNKNOWN_DATE" for locks); not read on the device
};
