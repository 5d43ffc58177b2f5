/*
 * Empty destructor bodies: members and bases are still destroyed automatically after each one
 * runs.
 */
#include "Config_Devices_Properties.h"

Devices_Properties_Property_Dict_Class::~Devices_Properties_Property_Dict_Class() {}

Devices_Properties_Dict_content_Class::~Devices_Properties_Dict_content_Class() {}

Devices_Properties_Dict_Class::~Devices_Properties_Dict_Class() {}
