// The dictionary form of Devices/Properties: device keys, each holding a
// dictionary of property keys with integer or data values. Both levels are
// free text, so they keep lists of entries instead of field tables.
#pragma once

#include "XmlComposite.h"
#include "XmlUnion.h"

class Devices_Properties_Property_Dict_Class : public XmlFreeKeyDict<XmlKeyAndValue<XmlInt32OrData>>
{
public:
};

// One device: its key, then its property dictionary. Both members get the
// tag path of Properties itself, so property paths leave the device out.
class Devices_Properties_Dict_content_Class : public XmlComposite
{
public:
  XmlKey m_key;
  Devices_Properties_Property_Dict_Class m_properties;
  XML_FIELDS(2) = {
    { m_key },
    { m_properties },
  };

  const XString8& keyText() const { return m_key.value(); }
  const Devices_Properties_Property_Dict_Class& properties() const { return m_properties; }
};

class Devices_Properties_Dict_Class : public XmlFreeKeyDict<Devices_Properties_Dict_content_Class>
{
public:
};
