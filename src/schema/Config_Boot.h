// The Boot section: start-up behaviour, hibernation, logging and the boot logo.
#pragma once

#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlInteger.h"
#include "XmlUnion.h"
#include "XmlArray.h"

// Maps the section's key texts to typed members through the table at the end. The class overrides
// no validation, so it relates no setting to another: NeverHibernate and StrictHibernate may both
// be true as far as this class is concerned.
class Boot_Class : public XmlDict
{
public:
  // A boolean, raw image data, or one of the logo keywords.
  class CustomLogo_Class : public XmlUnion
  {
  public:
    XmlBool m_bool;
    XmlString8 m_string;
    XmlData m_data;
    // The rows have no key text because the alternatives share one key, CustomLogo; validate()
    // asks m_string.isDefined() to learn whether the text form was used.
    XML_FIELDS(3) = { { m_bool }, { m_string }, { m_data } };

    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
    void describeSchema(XmlSchemaNode* node) override;
  };

  // Signed, so a negative number such as -1 can be held.
  XmlInt32 m_Timeout;
  XmlBool m_SkipHibernateTimeout;
  XmlBool m_DisableTolvexHotkeys;
  XmlString8 m_Arguments;
  XmlBool m_NeverDoRecovery;
  XmlString8 m_DefaultVolume;
  XmlString8 m_DefaultLoader;
  XmlBool m_Debug;
  XmlBool m_EmptyDebugLogAtStart;
  XmlBool m_Fast;
  XmlBool m_NoEarlyProgress;
  XmlBool m_NeverHibernate;
  XmlBool m_StrictHibernate;
  XmlBool m_RtcHibernateAware;
  XmlBool m_HibernationFixup;
  XmlBool m_SignatureFixup;
  XmlBool m_Secure;
  // Plain text: unlike CustomLogo, no keyword list is applied to it here.
  XmlString8 m_Policy;
  XmlString8Array m_WhiteList;
  XmlString8Array m_BlackList;
  XmlInt64OrBool m_XMPDetection;
  XmlString8 m_Legacy;
  XmlUInt16 m_LegacyBiosDefaultEntry;
  CustomLogo_Class m_CustomLogo;

  // A new setting needs a member, a row here and a higher count; the 24 matches the rows below.
  XML_FIELDS(24) = {
    { "Timeout", m_Timeout },
    { "SkipHibernateTimeout", m_SkipHibernateTimeout },
    { "DisableTolvexHotkeys", m_DisableTolvexHotkeys },
    { "Arguments", m_Arguments },
    { "NeverDoRecovery", m_NeverDoRecovery },
    { "DefaultVolume", m_DefaultVolume },
    { "DefaultLoader", m_DefaultLoader },
    { "Debug", m_Debug },
    { "EmptyDebugLogAtStart", m_EmptyDebugLogAtStart },
    { "Fast", m_Fast },
    { "NoEarlyProgress", m_NoEarlyProgress },
    { "NeverHibernate", m_NeverHibernate },
    { "StrictHibernate", m_StrictHibernate },
    { "RtcHibernateAware", m_RtcHibernateAware },
    { "HibernationFixup", m_HibernationFixup },
    { "SignatureFixup", m_SignatureFixup },
    { "Secure", m_Secure },
    { "Policy", m_Policy },
    { "WhiteList", m_WhiteList },
    { "BlackList", m_BlackList },
    { "XMPDetection", m_XMPDetection },
    { "Legacy", m_Legacy },
    { "LegacyBiosDefaultEntry", m_LegacyBiosDefaultEntry },
    { "CustomLogo", m_CustomLogo },
  };
};
