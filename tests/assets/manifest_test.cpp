#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct Element {
    std::string path;  // local names from the root, joined with '/'
    std::string namespace_uri;
    std::map<std::string, std::string> attributes;
    std::string text;
};

struct Manifest {
    std::string encoding;
    bool standalone = false;
    std::string error;
    std::vector<Element> elements;

    std::vector<const Element*> find(const std::string& path) const {
        std::vector<const Element*> found;
        for (const Element& element : elements) {
            if (element.path == path) found.push_back(&element);
        }
        return found;
    }
};

Manifest read_manifest() {
    Manifest manifest;
    QFile file(QStringLiteral(VELK_MANIFEST_PATH));
    if (!file.open(QIODevice::ReadOnly)) {
        manifest.error = file.errorString().toStdString();
        return manifest;
    }
    QXmlStreamReader reader(&file);
    QStringList path;
    std::vector<std::size_t> open;  // index into elements of each open element
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartDocument:
                manifest.encoding = reader.documentEncoding().toString().toStdString();
                manifest.standalone = reader.isStandaloneDocument();
                break;
            case QXmlStreamReader::StartElement: {
                path.append(reader.name().toString());
                open.push_back(manifest.elements.size());
                Element& element = manifest.elements.emplace_back();
                element.path = path.join('/').toStdString();
                element.namespace_uri = reader.namespaceUri().toString().toStdString();
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    element.attributes[attribute.name().toString().toStdString()] =
                        attribute.value().toString().toStdString();
                }
                break;
            }
            case QXmlStreamReader::Characters:
                if (!open.empty() && !reader.isWhitespace()) {
                    manifest.elements[open.back()].text += reader.text().toString().toStdString();
                }
                break;
            case QXmlStreamReader::EndElement:
                path.removeLast();
                open.pop_back();
                break;
            default:
                break;
        }
    }
    if (reader.hasError()) manifest.error = reader.errorString().toStdString();
    return manifest;
}

const std::string asm_v1 = "urn:schemas-microsoft-com:asm.v1";
const std::string asm_v3 = "urn:schemas-microsoft-com:asm.v3";
const std::string compatibility = "urn:schemas-microsoft-com:compatibility.v1";
const std::string smi_2011 = "http://schemas.microsoft.com/SMI/2011/WindowsSettings";
const std::string smi_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings";
const std::string smi_2019 = "http://schemas.microsoft.com/SMI/2019/WindowsSettings";
const std::string identity = "assembly/assemblyIdentity";
const std::string common_controls = "assembly/dependency/dependentAssembly/assemblyIdentity";
const std::string execution_level =
    "assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel";
const std::string settings = "assembly/application/windowsSettings/";
const std::string compat_app = "assembly/compatibility/application/";

TEST(Manifest, IsStandaloneUtf8Xml) {
    const Manifest manifest = read_manifest();
    EXPECT_EQ(manifest.error, "");
    EXPECT_EQ(manifest.encoding, "UTF-8");
    EXPECT_TRUE(manifest.standalone);
}

// Windows ignores a setting in the wrong namespace, so each entry is checked with its namespace.
TEST(Manifest, EveryEntryHasItsValue) {
    struct Case {
        std::string path;
        std::string namespace_uri;
        std::string attribute;  // empty: the element's text
        std::string value;
    };
    const std::vector<Case> cases{
        {identity, asm_v1, "name", "Velk.Vpn"},
        {identity, asm_v1, "type", "win32"},
        {identity, asm_v1, "version", "0.1.0.0"},
        {common_controls, asm_v1, "name", "Microsoft.Windows.Common-Controls"},
        {common_controls, asm_v1, "type", "win32"},
        {common_controls, asm_v1, "version", "6.0.0.0"},
        {common_controls, asm_v1, "processorArchitecture", "*"},
        {common_controls, asm_v1, "language", "*"},
        {common_controls, asm_v1, "publicKeyToken", "6595b64144ccf1df"},
        {execution_level, asm_v3, "level", "requireAdministrator"},
        {execution_level, asm_v3, "uiAccess", "false"},
        {settings + "dpiAwareness", smi_2016, "", "permonitorv2"},
        {settings + "printerDriverIsolation", smi_2011, "", "true"},
        {settings + "longPathAware", smi_2016, "", "true"},
        {settings + "activeCodePage", smi_2019, "", "UTF-8"},
        {compat_app + "maxversiontested", compatibility, "Id", "10.0.18362.1"},
    };
    const Manifest manifest = read_manifest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.attribute);
        const auto found = manifest.find(c.path);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->namespace_uri, c.namespace_uri);
        const auto attribute = found[0]->attributes.find(c.attribute);
        const std::string actual = c.attribute.empty()                       ? found[0]->text
                                   : attribute == found[0]->attributes.end() ? "(missing)"
                                                                             : attribute->second;
        EXPECT_EQ(actual, c.value);
    }
}

TEST(Manifest, SupportsWindows7To10) {
    const Manifest manifest = read_manifest();
    std::vector<std::string> ids;
    for (const Element* element : manifest.find(compat_app + "supportedOS")) {
        EXPECT_EQ(element->namespace_uri, compatibility);
        ids.push_back(element->attributes.at("Id"));
    }
    std::ranges::sort(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{
                       "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
                       "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
                       "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
                       "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10
                   }));
}

}  // namespace
