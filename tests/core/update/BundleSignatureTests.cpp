#include "UpdateTestSupport.h"
#include "update/BundleSignature.h"
#include "update/RunningBundle.h"
#include "update/SigningKey.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace plumeo;

namespace {

class BundleSignatureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        key = SigningKey::generate();
        other = SigningKey::generate();
        ASSERT_TRUE(key && other);
        bundle = dir.filePath(QStringLiteral("Plumeo.app"));
        makeBundle(bundle, bundleFiles("2.0"), key);
    }

    UpdaterError refusal(const std::optional<QByteArray> &required)
    {
        const auto verified = BundleSignature::verify(bundle, required);
        EXPECT_FALSE(verified.hasValue());
        return verified.hasValue() ? UpdaterError::system(QStringLiteral("accepted"))
                                   : verified.error();
    }
    UpdaterError refusal() { return refusal(key->publicKey()); }

    QTemporaryDir dir;
    std::optional<SigningKey> key, other;
    QString bundle;
};

QString englishText(const UpdaterError &error)
{
    LanguageScope english(AppLanguage::en);
    return error.errorDescription();
}

} // namespace

TEST_F(BundleSignatureTest, KeysSignAndVerify)
{
    const std::optional<SigningKey> again = SigningKey::fromPem(key->privateKeyPem());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->publicKey(), key->publicKey());
    EXPECT_EQ(key->publicKey().size(), 32);
    EXPECT_FALSE(
        SigningKey::fromPem("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"));
    const QByteArray signature = key->sign("message").value();
    EXPECT_TRUE(SigningKey::verify(key->publicKey(), "message", signature));
    EXPECT_FALSE(SigningKey::verify(key->publicKey(), "messagE", signature));
    EXPECT_FALSE(SigningKey::verify(other->publicKey(), "message", signature));
    EXPECT_EQ(SigningKey::teamIdentifier(key->publicKey()).size(), 10);
    EXPECT_NE(SigningKey::teamIdentifier(key->publicKey()),
              SigningKey::teamIdentifier(other->publicKey()));
}

TEST_F(BundleSignatureTest, AcceptsTheSignedBundleAndNamesItsSigner)
{
    const auto verified = BundleSignature::verify(bundle, key->publicKey());
    ASSERT_TRUE(verified.hasValue()) << englishText(verified.error()).toStdString();
    EXPECT_EQ(verified.value(), key->publicKey());
    EXPECT_TRUE(BundleSignature::verify(bundle, std::nullopt).hasValue());
    EXPECT_EQ(BundleSignature::signerOf(bundle), key->publicKey());
    const QByteArray manifest = BundleSignature::manifestOf(bundle).value();
    EXPECT_TRUE(manifest.contains(" bin/plumeo\n"));
    EXPECT_TRUE(manifest.contains("f 0755 "));
    EXPECT_FALSE(manifest.contains("signature/"));
}

TEST_F(BundleSignatureTest, RefusesAnotherSigner)
{
    makeBundle(bundle, bundleFiles("2.0"), other);
    const UpdaterError error = refusal();
    EXPECT_EQ(error, UpdaterError::teamMismatch(SigningKey::teamIdentifier(key->publicKey()),
                                                SigningKey::teamIdentifier(other->publicKey())));
}

TEST_F(BundleSignatureTest, RefusesChangedAddedRemovedAndReModedFiles)
{
    const QString version = bundle + QStringLiteral("/share/plumeo/version");
    {
        QFile file(version);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("2.1");
    }
    EXPECT_EQ(englishText(refusal()),
              QStringLiteral("Invalid code signature: changed file: share/plumeo/version"));
    makeBundle(bundle, bundleFiles("2.0"), key);

    QFile::setPermissions(version, QFile::permissions(version) | QFile::ExeOwner);
    EXPECT_EQ(englishText(refusal()),
              QStringLiteral("Invalid code signature: changed file: share/plumeo/version"));
    makeBundle(bundle, bundleFiles("2.0"), key);

    makeBundle(bundle, {{QStringLiteral("lib/evil.so"), "x"}}, std::nullopt);
    EXPECT_EQ(englishText(refusal()), QStringLiteral("Invalid code signature: added file: lib"));
    QDir(bundle + QStringLiteral("/lib")).removeRecursively();
    makeBundle(bundle, {{QStringLiteral("share/plumeo/evil"), "x"}}, std::nullopt);
    EXPECT_EQ(englishText(refusal()),
              QStringLiteral("Invalid code signature: added file: share/plumeo/evil"));
    QFile::remove(bundle + QStringLiteral("/share/plumeo/evil"));
    ASSERT_TRUE(BundleSignature::verify(bundle, key->publicKey()).hasValue());

    QFile::remove(bundle + QStringLiteral("/share/plumeo/help/index.html"));
    EXPECT_EQ(englishText(refusal()),
              QStringLiteral("Invalid code signature: missing file: share/plumeo/help/index.html"));
    makeBundle(bundle, bundleFiles("2.0"), key);

    ASSERT_EQ(::symlink("/etc/passwd",
                        QFile::encodeName(bundle + QStringLiteral("/share/link")).constData()),
              0);
    EXPECT_EQ(refusal().kind(), UpdaterError::invalidCodeSignature);
    QFile::remove(bundle + QStringLiteral("/share/link"));
    makeBundle(bundle, {{QStringLiteral("signature/extra"), "x"}}, std::nullopt);
    EXPECT_EQ(englishText(refusal()),
              QStringLiteral("Invalid code signature: added file: signature/extra"));
}

TEST_F(BundleSignatureTest, RefusesAMissingOrForgedSignature)
{
    QFile::remove(bundle + QStringLiteral("/signature/signature"));
    EXPECT_EQ(englishText(refusal(std::nullopt)),
              QStringLiteral("Invalid code signature: the bundle is not signed"));
    QDir(bundle + QStringLiteral("/signature")).removeRecursively();
    EXPECT_EQ(englishText(refusal()),
              QStringLiteral("Invalid code signature: the bundle is not signed"));

    // A manifest rewritten to match changed contents, with the signature left as it was.
    makeBundle(bundle, bundleFiles("2.0"), key);
    makeBundle(bundle, {{QStringLiteral("bin/plumeo"), "#!/bin/sh\nrm -rf ~\n"}}, std::nullopt);
    QFile manifest(bundle + QStringLiteral("/signature/manifest"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(BundleSignature::manifestOf(bundle).value());
    manifest.close();
    EXPECT_EQ(englishText(refusal(std::nullopt)),
              QStringLiteral("Invalid code signature: the signature does not match the manifest"));

    // Re-signed with the attacker's own key: valid, but not the required signer.
    makeBundle(bundle, {}, other);
    EXPECT_EQ(refusal().kind(), UpdaterError::teamIdentifierMismatch);
}

TEST(RunningBundleTest, BundleAndRequiredSigner)
{
    QTemporaryDir dir;
    EXPECT_EQ(RunningBundle::bundleOf(dir.filePath(QStringLiteral("Plumeo.app/bin"))),
              dir.filePath(QStringLiteral("Plumeo.app")));
    EXPECT_EQ(RunningBundle::bundleOf(dir.filePath(QStringLiteral("Plumeo.APP/bin/"))),
              dir.filePath(QStringLiteral("Plumeo.APP")));
    EXPECT_EQ(RunningBundle::bundleOf(QStringLiteral("/usr/bin")), std::nullopt);
    EXPECT_EQ(RunningBundle::bundleOf(dir.filePath(QStringLiteral("Plumeo.app/lib"))),
              std::nullopt);
    // The test program is not in a bundle: updates go to the per-user applications folder.
    EXPECT_EQ(RunningBundle::installDestination(),
              QDir::homePath() + QStringLiteral("/Applications/Plumeo.app"));

    const QString bundle = dir.filePath(QStringLiteral("Plumeo.app"));
    EXPECT_EQ(RunningBundle::requiredSigner(std::nullopt).value(), std::nullopt);
    makeBundle(bundle, bundleFiles("1.0"), std::nullopt);
    EXPECT_EQ(RunningBundle::requiredSigner(bundle).value(), std::nullopt);
    const std::optional<SigningKey> key = SigningKey::generate();
    makeBundle(bundle, {}, key);
    EXPECT_EQ(RunningBundle::requiredSigner(bundle).value(), key->publicKey());
    QFile::remove(bundle + QStringLiteral("/signature/public-key"));
    EXPECT_EQ(RunningBundle::requiredSigner(bundle).error().kind(),
              UpdaterError::invalidCodeSignature);
}
