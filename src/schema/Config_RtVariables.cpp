/*
 * Accepts every ROM value, so this check never rejects one.
 */
#include "Config_RtVariables.h"

bool Devices_RtVariables::ROM_Class::validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool)
{
  return true;
}
