/*
 * A constant table of key paths and its length, externally linked through the header's extern
 * declarations.
 */
#include "IdentifyingKeys.h"

const char* const identifyingKeys[] = {
  "/RtVariables/MLB",
  "/RtVariables/ROM",
  "/SMBIOS/BoardSerialNumber",
  "/SMBIOS/ChassisAssetTag",
  "/SMBIOS/Memory/Modules[]/Serial",
  "/SMBIOS/SerialNumber",
  "/SMBIOS/SmUUID",
  "/SystemParameters/CustomUUID",
};

// Counted here because the header's array type has no size for sizeof.
const size_t identifyingKeyCount = sizeof identifyingKeys / sizeof identifyingKeys[0];
