#include "Config_RtVariables.h"

bool Devices_RtVariables::ROM_Class::validate(XmlLiteParser*, const XString8&, const XmlParserPosition&, bool)
{
  return true;
}
