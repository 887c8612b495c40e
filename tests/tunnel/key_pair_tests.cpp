#include "tunnel/key_pair.hpp"

#include <gtest/gtest.h>

#include <sodium.h>
#include <QProcess>
#include <QStandardPaths>
#include <set>
#include "missing_tool.hpp"
#include "test_limits.hpp"
#include "zero_bytes_base64.hpp"

namespace velk {
namespace {

std::array<unsigned char, key_size> from_hex(std::string_view hex) {
    std::array<unsigned char, key_size> bytes{};
    for (size_t i = 0; i < key_size; ++i) {
        bytes[i] =
            static_cast<unsigned char>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
    }
    return bytes;
}

std::string public_key_of(std::string_view private_hex) {
    PrivateKeyBytes private_key;
    const auto bytes = from_hex(private_hex);
    std::copy(bytes.begin(), bytes.end(), private_key.bytes().begin());
    return derive_public_key(private_key);
}

// RFC 7748, sections 6.1 and 5.2.
TEST(KeyPair, DerivesTheX25519TestVectors) {
    struct Vector {
        std::string_view private_key;
        std::string_view public_key;
    };
    const Vector vectors[] = {
        // Alice and Bob; their private keys are not clamped, so this also checks clamping.
        {"77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a",
         "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a"},
        {"5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb",
         "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f"},
        // The first step of the iterated test: scalar and u both 9, u = 9 being the base point.
        {"0900000000000000000000000000000000000000000000000000000000000000",
         "422c8e7a6227d7bca1350b3e2bb7279f7897b87bb6854b783c60e80311ae3079"},
    };
    for (const Vector& vector : vectors) {
        EXPECT_EQ(public_key_of(vector.private_key), encode_key(from_hex(vector.public_key)))
            << vector.private_key;
    }
}

TEST(KeyPair, GeneratesFreshUnclampedKeysWithMatchingPublicKeys) {
    std::set<std::string> seen;
    bool any_unclamped = false;
    for (int i = 0; i < 32; ++i) {
        const KeyPair pair = generate_key_pair();
        ASSERT_EQ(pair.private_key.size(), 44u);
        ASSERT_EQ(pair.public_key.size(), 44u);
        PrivateKeyBytes private_key;
        ASSERT_TRUE(decode_key(pair.private_key, private_key.bytes()));
        EXPECT_EQ(derive_public_key(private_key), pair.public_key);
        const auto bytes = private_key.bytes();
        any_unclamped |= (bytes[0] & 7) != 0 || (bytes[31] & 0xc0) != 0x40;
        EXPECT_TRUE(seen.insert(pair.private_key).second);
    }
    // Clamped bytes would have the low three and the top bit clear and bit 254
    // set every time; 32 random keys all looking like that is impossible in practice.
    EXPECT_TRUE(any_unclamped);
}

TEST(KeyPair, WireGuardToolsDeriveTheSamePublicKeys) {
    const QString wg = QStandardPaths::findExecutable("wg");
    if (wg.isEmpty()) VELK_MISSING_TOOL("wg (wireguard-tools) is not installed");
    for (int i = 0; i < 4; ++i) {
        const KeyPair pair = generate_key_pair();
        QProcess process;
        process.start(wg, {"pubkey"});
        process.write(QByteArray::fromStdString(pair.private_key + "\n"));
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(testing_support::limit_to_finish_ms));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.readAllStandardOutput().trimmed().toStdString(), pair.public_key);
    }
}

TEST(Base64Key, DecodesOnlyTheCanonicalFormOfExactly32Bytes) {
    // RFC 7748's Alice public key: it holds a "/" and ends in "o=".
    const std::string valid = "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo=";
    const std::string short_text = zero_bytes_base64(31);
    const std::string long_text = zero_bytes_base64(33);

    std::array<unsigned char, key_size> key{};
    ASSERT_TRUE(decode_key(valid, key));
    EXPECT_EQ(key, from_hex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a"));
    EXPECT_EQ(encode_key(key), valid);

    const std::string refused[] = {
        "",
        valid.substr(0, 43),  // padding left out
        valid + " ",
        valid + "\n",
        " " + valid,
        valid.substr(0, 20) + " " + valid.substr(20, 23),
        "hSDwCYkwp1R0i33ctD73Wg2_Og0mOBr066SpjqqbTmo=",  // URL-safe alphabet
        "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmp=",  // unused low bits set
        valid + "=",
        short_text,  // 31 bytes
        long_text,   // 33 bytes
    };
    for (const std::string& text : refused) {
        key.fill(0xaa);
        EXPECT_FALSE(decode_key(text, key)) << '"' << text << '"';
        EXPECT_EQ(key, (std::array<unsigned char, key_size>{})) << "not wiped: " << text;
    }
}

}  // namespace
}  // namespace velk
