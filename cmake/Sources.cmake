# The sources of each layer, relative to the project's root: one list for the
# native libraries and for the web engine.

# What differs between systems is in a file per concern and system under
# src/foundation: NAME_posix.cpp (Linux, macOS, the web engine) or
# NAME_windows.cpp.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(ORDALINT_SYSTEM windows)
else()
  set(ORDALINT_SYSTEM posix)
endif()
# Extended attributes (ACLs among them) that a fix copies: FileAttributes_linux.cpp
# on Linux, FileAttributes_none.cpp where there are none to read (the web
# engine; Windows keeps them with the file it replaces).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(ORDALINT_ATTRIBUTES linux)
else()
  set(ORDALINT_ATTRIBUTES none)
endif()

set(ORDALINT_FOUNDATION_SOURCES
  src/foundation/AppendPrintf.cpp
  src/foundation/FileAccess_${ORDALINT_SYSTEM}.cpp
  src/foundation/FileAttributes_${ORDALINT_ATTRIBUTES}.cpp
  src/foundation/Folders_${ORDALINT_SYSTEM}.cpp
  src/foundation/MonotonicClock.cpp
  src/foundation/OutOfMemory.cpp
  src/foundation/PendingFiles.cpp
  src/foundation/Platform.cpp
  src/foundation/PlatformWide.cpp
  src/foundation/ReadFile.cpp
  src/foundation/ReadStream.cpp
  src/foundation/Signals_${ORDALINT_SYSTEM}.cpp
  src/foundation/Terminal_${ORDALINT_SYSTEM}.cpp
  src/foundation/TextLines.cpp
  src/foundation/XString.cpp
  src/foundation/XStringArray.cpp
  src/foundation/panic.cpp
  src/foundation/printf_lite.cpp
  src/foundation/unicode_conversions.cpp
  src/foundation/WriteFile_${ORDALINT_SYSTEM}.cpp)

set(ORDALINT_READER_SOURCES
  src/reader/NameComparison.cpp
  src/reader/XmlCursor.cpp
  src/reader/XmlKeyTag.cpp
  src/reader/XmlLiteParser.cpp
  src/reader/XmlMessageHelp.cpp
  src/reader/XmlMessageList.cpp
  src/reader/XmlMessages.cpp
  src/reader/XmlNextTag.cpp
  src/reader/XmlSimpleTag.cpp
  src/reader/XmlSkip.cpp
  src/reader/b64cdecode.cpp
  src/reader/xml.cpp)

set(ORDALINT_FRAMEWORK_SOURCES
  src/framework/XmlAbstractType.cpp
  src/framework/XmlComposite.cpp
  src/framework/XmlDict.cpp
  src/framework/XmlDrops.cpp
  src/framework/XmlInteger.cpp
  src/framework/XmlPath.cpp
  src/framework/XmlScalars.cpp
  src/framework/XmlSchema.cpp
  src/framework/XmlUnion.cpp)

set(ORDALINT_SCHEMA_SOURCES
  src/schema/ConfigPlist.cpp
  src/schema/Config_ACPI_DSDT.cpp
  src/schema/Config_Boot.cpp
  src/schema/Config_Devices.cpp
  src/schema/Config_GUI.cpp
  src/schema/Config_GUI_Custom.cpp
  src/schema/Config_Graphics.cpp
  src/schema/Config_KernelAndKextPatches.cpp
  src/schema/Config_Quirks.cpp
  src/schema/Config_RtVariables.cpp
  src/schema/Config_SMBIOS.cpp
  src/schema/Config_SystemParameters.cpp
  src/schema/IdentifyingKeys.cpp)

set(ORDALINT_REPORT_SOURCES
  src/report/Check.cpp
  src/report/CheckStream.cpp
  src/report/Comparison.cpp
  src/report/Configuration.cpp
  src/report/FileUri.cpp
  src/report/Finding.cpp
  src/report/GithubWriter.cpp
  src/report/GnuWriter.cpp
  src/report/JsonText.cpp
  src/report/JsonWriter.cpp
  src/report/Notes.cpp
  src/report/Report.cpp
  src/report/ReportStream.cpp
  src/report/Rules.cpp
  src/report/SarifWriter.cpp
  src/report/SchemaDescription.cpp
  src/report/TextWriter.cpp)

set(ORDALINT_SETTINGS_SOURCES
  src/settings/SetAside.cpp)

# The settings file is read by the native programs only: the web page has
# no folders to look in.
set(ORDALINT_NATIVE_SETTINGS_SOURCES
  src/settings/ConfigFile.cpp)

set(ORDALINT_ASSIST_SOURCES
  src/assist/AssistedCheck.cpp
  src/assist/Diff.cpp
  src/assist/ElementHints.cpp
  src/assist/Fixes.cpp
  src/assist/HintText.cpp
  src/assist/Hints.cpp
  src/assist/KeyHints.cpp
  src/assist/Nearness.cpp
  src/assist/Outline.cpp
  src/assist/Redact.cpp
  src/assist/StartHints.cpp
  src/assist/WordHints.cpp)

# The language server, apart from its main: the fuzz target drives it too.
# SettingsOnDisk.cpp reads the settings files through src/settings'
# ConfigFile.cpp: a build without files (the page) leaves both out and gives
# the server no settings files.
set(ORDALINT_LSP_SOURCES
  src/lsp/CodeActions.cpp
  src/lsp/Completion.cpp
  src/lsp/Diagnostics.cpp
  src/lsp/Document.cpp
  src/lsp/Documents.cpp
  src/lsp/Framing.cpp
  src/lsp/Hover.cpp
  src/lsp/Inbox.cpp
  src/lsp/JsonOut.cpp
  src/lsp/Keys.cpp
  src/lsp/Lifecycle.cpp
  src/lsp/Methods.cpp
  src/lsp/ParseMessage.cpp
  src/lsp/Protocol.cpp
  src/lsp/Server.cpp
  src/lsp/Session.cpp
  src/lsp/Settings.cpp
  src/lsp/SettingsHandlers.cpp
  src/lsp/SettingsOnDisk.cpp
  src/lsp/Symbols.cpp)

# The program's own abort, for native programs: emscripten's C library keeps
# its own.
set(ORDALINT_ABORT_SOURCE src/foundation/abort.cpp)

# The programs' entry point (main, or wmain on Windows), compiled into each
# program: in a library it would compete with the test framework's main.
set(ORDALINT_ENTRY_SOURCE src/foundation/ProgramEntry_${ORDALINT_SYSTEM}.cpp)

# ordalint-each, apart from the entry point: its options, its paths, its run,
# and the configuration as read and compared.
set(ORDALINT_EACH_SOURCES
  src/each/Configurations.cpp
  src/each/Options.cpp
  src/each/Paths.cpp
  src/each/Summary.cpp
  src/each/main.cpp)
