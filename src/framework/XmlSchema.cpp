#include "XmlSchema.h"

#include "XmlComposite.h"
#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlUnion.h"

// A value that says nothing of what it holds: no type of the framework.
void XmlAbstractType::describeValue(XmlValueNode*) {}

// A value that says nothing more about itself is known by its description.
void XmlAbstractType::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "value";
  node->m_type = getDescription();
}

void XmlString8::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "string";
  node->m_type = getDescription();
  node->m_canBeEmpty = m_canBeEmpty;
}

void XmlKey::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "key";
  node->m_type = getDescription();
}

void XmlData::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "data";
  node->m_type = getDescription();
}

void XmlDictBase::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "dict";
  node->m_type = getDescription();
  // The parent owns the child through a unique_ptr, so the pointer addKey gives stays good when
  // m_keys grows.
  for (XmlDictField& field : fields()) field.m_value.describeSchema(node->addKey(field.m_name));
}

void XmlUnion::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "union";
  node->m_type = getDescription();
  for (XmlUnionField& field : fields()) field.m_value.describeSchema(node->addItem());
}

void XmlComposite::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "composite";
  node->m_type = getDescription();
  for (XmlCompositeField& field : fields()) field.m_value.describeSchema(node->addItem());
}
