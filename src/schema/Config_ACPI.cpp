/*
 * Destructors defined out of line, all with empty bodies: members clean up themselves.
 */
#include "Config_ACPI.h"

ACPI_DropTables_Class::~ACPI_DropTables_Class() {}

SSDT_Generate_Class::~SSDT_Generate_Class() {}

SSDT_Class::Generate_Class::~Generate_Class() {}

SSDT_Class::~SSDT_Class() {}

ACPI_Class::~ACPI_Class() {}
