# The sources of each layer, relative to the project's root: one list for the
# native libraries and for the web engine.

set(ORDALINT_FOUNDATION_SOURCES
  src/foundation/MonotonicClock.cpp
  src/foundation/OutOfMemory.cpp
  src/foundation/Platform.cpp
  src/foundation/PlatformWide.cpp
  src/foundation/ReadFile.cpp
  src/foundation/XString.cpp
  src/foundation/XStringArray.cpp
  src/foundation/panic.cpp
  src/foundation/printf_lite.cpp
  src/foundation/unicode_conversions.cpp)

set(ORDALINT_READER_SOURCES
  src/reader/XmlLiteParser.cpp
  src/reader/b64cdecode.cpp
  src/reader/xml.cpp)

set(ORDALINT_FRAMEWORK_SOURCES
  src/framework/XmlAbstractType.cpp
  src/framework/XmlComposite.cpp
  src/framework/XmlDict.cpp
  src/framework/XmlInteger.cpp
  src/framework/XmlScalars.cpp
  src/framework/XmlSchema.cpp
  src/framework/XmlUnion.cpp)

set(ORDALINT_SCHEMA_SOURCES
  src/schema/ConfigPlist.cpp
  src/schema/Config_ACPI.cpp
  src/schema/Config_ACPI_DSDT.cpp
  src/schema/Config_Boot.cpp
  src/schema/Config_Devices.cpp
  src/schema/Config_Devices_Properties.cpp
  src/schema/Config_GUI.cpp
  src/schema/Config_GUI_Custom.cpp
  src/schema/Config_Graphics.cpp
  src/schema/Config_KernelAndKextPatches.cpp
  src/schema/Config_Quirks.cpp
  src/schema/Config_RtVariables.cpp
  src/schema/Config_SMBIOS.cpp
  src/schema/Config_SystemParameters.cpp)

set(ORDALINT_REPORT_SOURCES
  src/report/Hints.cpp
  src/report/Report.cpp
  src/report/Rules.cpp
  src/report/SchemaDescription.cpp
  src/report/Writers.cpp)

# The language server, apart from its main: the fuzz target drives it too.
set(ORDALINT_LSP_SOURCES
  src/lsp/Framing.cpp
  src/lsp/Keys.cpp
  src/lsp/Outline.cpp
  src/lsp/Server.cpp
  src/lsp/Text.cpp)

# The program's own abort, for native programs: emscripten's C library keeps
# its own.
set(ORDALINT_ABORT_SOURCE src/foundation/abort.cpp)
