/*
 * Loads the product table, an XML file, with libxml2 into a list of products plus an index from
 * lower-cased code to list position. Find looks codes up through that index. GetProducts keeps one
 * shared table, loaded from the program folder on first use under a mutex; SetProductsForTesting
 * swaps it. LoadFromXml replaces the contents only after the whole document has parsed.
 */
#include "core/kiv_products.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstdint>
#include <mutex>
#include <optional>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/product_names.h"

namespace lingchuan {
namespace {

// ASCII letters only. Other bytes, such as UTF-8 sequences, pass unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// One deleter for the three libxml2 types, so unique_ptr frees each with its matching call.
struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
using XmlText = std::unique_ptr<xmlChar, XmlFree>;

// The attribute's text; nullopt when the element does not have it.
std::optional<std::string> Attribute(xmlNode* node, const char* name) {
    // xmlGetProp returns a new copy, which XmlText frees.
    XmlText value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
    if (!value) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value.get()));
}

std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// from_chars rejects a leading "+", so one is stripped first; "+12" gives 12. "+" alone, "", " 12"
// and "12a" all throw, as does a missing market attribute.
int StrictInteger(const std::string& text, const std::string& what) {
    int value = 0;
    std::string_view digits = text;
    if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw ConversionError("'" + text + "' is not a valid integer value (" + what + ")");
    return value;
}

// A price tick: blank gives 0, anything else must be a decimal number.
float TickValue(const std::string& text, const std::string& what) {
    // Blanks around the number are allowed, unlike StrictInteger: " 0.2 " gives 0.2.
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) return 0;
    float value = 0;
    const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (ec != std::errc() || end != trimmed.data() + trimmed.size())
        throw ConversionError("'" + text + "' is not a valid floating point value (" + what + ")");
    return value;
}

std::string ElementText(xmlNode* node) {
    // The concatenated text of the node and all its descendants, owned and freed by XmlText.
    XmlText content(xmlNodeGetContent(node));
    return content ? std::string(reinterpret_cast<const char*>(content.get())) : std::string();
}

// Guards g_products for both GetProducts and SetProductsForTesting.
std::mutex g_mutex;
std::unique_ptr<TKivProducts> g_products;

}  // namespace

TKivProducts::TKivProducts(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
    LoadFromXml(ReadFileToString(fileName_));
}

TKivProducts TKivProducts::FromXml(std::string_view xml) {
    TKivProducts products;
    products.LoadFromXml(xml);
    return products;
}

void TKivProducts::LoadFromXml(std::string_view xml) {
    // Error messages name the file. FromXml has no file, so they say "products.dat".
    const std::string source = fileName_.empty() ? std::string("products.dat") : fileName_.filename().string();
    // xmlCtxtReadMemory takes the size as an int.
    if (xml.size() > static_cast<size_t>(INT32_MAX)) throw FileError(source + " is too large");
    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, XmlFree> context(xmlNewParserCtxt());
    if (!context) throw FileError("cannot set up the XML parser for " + source);
    // No network, no entity substitution, no DTD loading; the declared
    // encoding (GBK) is honoured and every text comes out as UTF-8.
    std::unique_ptr<xmlDoc, XmlFree> doc(
        xmlCtxtReadMemory(context.get(), xml.data(), static_cast<int>(xml.size()), source.c_str(), nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        std::string reason = error && error->message ? Trimmed(error->message) : std::string("not well-formed");
        if (error) reason += " (line " + std::to_string(error->line) + ")";
        throw FileError(source + " is no valid product table: " + reason);
    }
    // A document type could declare entities that expand without bound; the
    // product table never needs one.
    if (doc->intSubset || doc->extSubset) throw FileError(source + " must not declare a document type");
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) throw FileError(source + " has no document element");

    std::vector<TKivProduct> items;
    std::unordered_map<std::string, size_t> index;
    // Every element child of the root is one product, whatever its tag; text and comments between
    // them are skipped.
    for (xmlNode* node = root->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        TKivProduct product;
        product.code = Attribute(node, "code").value_or("");
        product.name = Attribute(node, "name").value_or("");
        const std::string what = "market of product " + product.code;
        product.market = StrictInteger(Attribute(node, "market").value_or(""), what);
        product.period = Attribute(node, "period").value_or("");
        // Only the first priceTick child is read; with none, the tick keeps its default.
        for (xmlNode* child = node->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE &&
                xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>("priceTick")) == 0) {
                product.priceTick = TickValue(ElementText(child), "price tick of product " + product.code);
                break;
            }
        }
        // Codes that differ only in case share one key, and the later product wins the index; both
        // stay in items.
        index[Lower(product.code)] = items.size();
        items.push_back(std::move(product));
    }
    // Assigned only after every product parsed, so a throw above leaves the previous table.
    items_ = std::move(items);
    index_ = std::move(index);
}

const TKivProduct* TKivProducts::Find(std::string_view code) const {
    // Longer codes are reduced by ProductPrefix; codes of two characters or fewer are used whole.
    // Matching ignores ASCII case.
    const std::string key = code.size() > 2 ? ProductPrefix(code) : std::string(code);
    const auto it = index_.find(Lower(key));
    return it == index_.end() ? nullptr : &items_[it->second];
}

const TKivProducts& GetProducts() {
    std::lock_guard lock(g_mutex);
    if (!g_products) {
        const auto path = ProgramDir() / "products.dat";
        try {
            // On a throw g_products stays null, so the next call tries the file again.
            g_products = std::make_unique<TKivProducts>(path);
        } catch (const Error& error) {
            // TODO(log): WriteLog("Load products failed:" + message)
            throw;
        }
    }
    return *g_products;
}

// Replaces the shared table under the same lock; a null argument makes the next GetProducts load
// the file.
void SetProductsForTesting(std::unique_ptr<TKivProducts> products) {
    std::lock_guard lock(g_mutex);
    g_products = std::move(products);
}

}  // namespace lingchuan
