/*
 * Loads the product table, an XML document, into a list keyed by product code, and serves one
 * shared copy loaded on first use. LoadFromXml parses from memory with libxml2 and refuses any
 * document type. It reads each root child's attributes and first priceTick child. items_ is
 * replaced only once every element has parsed, so a failure leaves the table unchanged.
 */
#include "core/tasks/kiv_products.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <mutex>
#include <optional>

#include "core/files/file_io.h"
#include "core/files/logger.h"
#include "core/files/paths.h"
#include "core/tasks/product_names.h"
#include "core/text/errors.h"
#include "core/text/number_text.h"

namespace lingchuan {
namespace {

// One deleter whose overloads pick the matching libxml free call for each object type.
struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
using XmlText = std::unique_ptr<xmlChar, XmlFree>;

// The attribute's text; nullopt when the element does not have it.
std::optional<std::string> Attribute(xmlNode* node, const char* name) {
    // xmlGetProp returns a copy that the caller frees; XmlText does that.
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

std::string ElementText(xmlNode* node) {
    XmlText content(xmlNodeGetContent(node));
    return content ? std::string(reinterpret_cast<const char*>(content.get())) : std::string();
}

// These guard both the lazy load in GetProducts and the replacement in SetProductsForTesting.
std::mutex g_mutex;
std::unique_ptr<TKivProducts> g_products;

}  // namespace

TKivProducts::TKivProducts(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
    // Reads the whole file, up to kDataFileLimit, then parses it; any error leaves the
    // constructor.
    LoadFromXml(ReadFileToString(fileName_, kDataFileLimit));
}

TKivProducts TKivProducts::FromXml(std::string_view xml) {
    TKivProducts products;
    products.LoadFromXml(xml);
    return products;
}

void TKivProducts::LoadFromXml(std::string_view xml) {
    const std::string source = fileName_.empty() ? std::string("products.dat") : fileName_.filename().string();
    // xmlCtxtReadMemory takes an int size, so larger input is refused before the cast.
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
        // The line number is added whenever libxml reports an error at all.
        if (error) reason += " (line " + std::to_string(error->line) + ")";
        throw FileError(source + " is no valid product table: " + reason);
    }
    // A document type could declare entities that expand without bound; the
    // product table never needs one.
    if (doc->intSubset || doc->extSubset) throw FileError(source + " must not declare a document type");
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) throw FileError(source + " has no document element");

    HashedStringList items;
    // Every element child of the root counts as a product, whatever its name; text and comments
    // are skipped.
    for (xmlNode* node = root->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        auto product = std::make_shared<TKivProduct>();
        product->code = Attribute(node, "code").value_or("");
        product->name = Attribute(node, "name").value_or("");
        const std::string what = source + ", product \"" + product->code + "\": ";
        const std::string market = Attribute(node, "market").value_or("");
        try {
            // A missing market is converted from the empty text. A failure is raised again naming
            // the file and the product code.
            product->market = StrictTextToInt(market);
        } catch (const ConversionError&) {
            throw ConversionError(what + "market \"" + market + "\" is no integer");
        }
        product->period = Attribute(node, "period").value_or("");
        // Only the first priceTick child counts; without one, priceTick keeps TKivProduct's
        // initial value.
        for (xmlNode* child = node->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE &&
                xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>("priceTick")) == 0) {
                const std::string tick = ElementText(child);
                try {
                    product->priceTick = static_cast<float>(TextToFloat(tick));
                } catch (const ConversionError&) {
                    throw ConversionError(what + "price tick \"" + tick + "\" is no number");
                }
                break;
            }
        }
        // product->code is copied before the call, so the key does not depend on the argument
        // order around the moved product.
        std::string code = product->code;
        items.Add(std::move(code), std::move(product));
    }
    items_ = std::move(items);
}

const TKivProduct& TKivProducts::Product(size_t index) const {
    // The cast holds because LoadFromXml stores only TKivProduct objects.
    return *std::static_pointer_cast<TKivProduct>(items_.Object(index));
}

const TKivProduct* TKivProducts::Find(std::string_view code) const {
    // Codes longer than two characters are reduced by ProductPrefix before the lookup; shorter
    // ones are used as they are.
    const std::string key = code.size() > 2 ? ProductPrefix(code) : std::string(code);
    const int index = items_.IndexOf(key);
    return index < 0 ? nullptr : &Product(static_cast<size_t>(index));
}

const TKivProducts& GetProducts() {
    std::lock_guard lock(g_mutex);
    // A failed load is logged and raised again, leaving g_products null, so the next call retries.
    if (!g_products) {
        const auto path = ProgramDir() / "products.dat";
        try {
            g_products = std::make_unique<TKivProducts>(path);
        } catch (const Error& error) {
            WriteLog("Load products failed:" + std::string(error.what()));
            throw;
        }
    }
    return *g_products;
}

void SetProductsForTesting(std::unique_ptr<TKivProducts> products) {
    std::lock_guard lock(g_mutex);
    // Passing null makes the next GetProducts load from the file again.
    g_products = std::move(products);
}

}  // namespace lingchuan
