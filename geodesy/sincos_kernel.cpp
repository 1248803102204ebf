/*
 * Computes the sine and the cosine of an angle given as a pair hi + lo of long doubles, and
 * returns each as such a pair, which carries more digits than one long double can. Both kernels
 * split the angle into a nearby multiple of 1/256 and a small offset, then join the tabulated sine
 * and cosine of that multiple with short series in the offset through the angle addition formulas.
 * The angle must already be reduced: the table ends at 201/256, just short of a quarter of pi. The
 * shared data is constant, so calls do not affect one another.
 */
#include "geodesy/sincos_kernel.h"

#include <array>

namespace distbearing::geodesy {
namespace {

// One table point, with sine and cosine side by side because the addition formulas need both,
// whichever function is wanted. In each pair lo is the signed remainder that hi could not hold, so
// it may be negative. The row number is the numerator k, so rows must keep their places;
// std::array would fill rows missing at the end with zeros and raise no error.
struct TableEntry {
  ExtendedPair sin;
  ExtendedPair cos;
};

// sin(k/256) and cos(k/256) for k = 0..201, each rounded to a pair
// (within 2^-128 relative).
constexpr std::array<TableEntry, 202> kTable = {{
    {{0.0L, 0.0L}, {0x8000000000000000p-63L, 0.0L}},
    {{0xffffd5555777776ap-72L, 0xed4f3164dc931642p-137L}, {0xffff80000aaaaa50p-64L, -0xb6082082115fa9d2p-129L}},
    {{0xffff555577777437p-71L, 0x8744e61221010ccap-136L}, {0xfffe0000aaaa93e9p-64L, 0x8068065b6b683064p-129L}},
    {{0xbffee00081997dd4p-70L, 0x82ea0d7e126af1cfp-136L}, {0xfffb80035ffefccdp-64L, -0x98afcd9f6f05740ep-132L}},
    {{0xfffd55577776a76bp-70L, -0xb639a9f077611acfp-135L}, {0xfff8000aaaa4fa51p-64L, 0x8a280e97bcd59c8ap-129L}},
    {{0x9ffd655896a8baa3p-69L, 0xd990c56667531f25p-135L}, {0xfff3801a0a94f726p-64L, 0x87b4383669a2b98ep-130L}},
    {{0xbffb80081992a83ep-69L, -0xea5756c664c643dcp-139L}, {0xffee0035ffbf335dp-64L, -0x928bcb442186da90p-130L}},
    {{0xdff8dabc2c741bbep-69L, 0x8308ca93c0adf141p-134L}, {0xffe780640a074478p-64L, 0xe0bd40e9683ef6ddp-130L}},
    {{0xfff5557777437465p-69L, 0xfe41376d47919579p-134L}, {0xffe000aaa93e9589p-64L, 0xaedb49d92928df73p-129L}},
    {{0x8ff8681ec0f7e36fp-68L, -0xc6d5782ce02a0c21p-133L}, {0xffd781115d1de75fp-64L, -0xc027fe1fd6e76187p-130L}},
    {{0x9ff595896a2ea94fp-68L, -0xeaf7f0b8fbae6e32p-134L}, {0xffce01a0a53dd0cdp-64L, -0xe0b4193a640e0960p-129L}},
    {{0xaff222fe8b307bafp-68L, 0x9b8de88de4dde20bp-133L}, {0xffc38262010e3f14p-64L, -0xc59264b6312b589ap-133L}},
    {{0xbfee008197dd454dp-68L, -0xdefa374cbccee2a3p-134L}, {0xffb8035fefccf675p-64L, -0xed58192357af9f27p-130L}},
    {{0xcfe91e16b406f68fp-68L, 0x9cba8b414df44205p-133L}, {0xffab84a5f07b12f0p-64L, 0xa6d6b9aac93238b6p-131L}},
    {{0xdfe36bc2c36d6064p-68L, -0xd817e1206e4f7e9cp-133L}, {0xff9e064081d18948p-64L, 0xadb7bb81ccc71caap-129L}},
    {{0xefdcd98b79b94f26p-68L, 0xa49a64e03127d11cp-134L}, {0xff8f883d2234a849p-64L, 0xa968eab09eae24acp-129L}},
    {{0xffd557776a76d5a6p-68L, -0xb6993425b4ad4d41p-134L}, {0xff800aaa4fa69a65p-64L, 0xe1ee6509bc42b71fp-133L}},
    {{0x87e66ac70c875c21p-67L, 0xac692192310b0a26p-132L}, {0xff6f8d9787b8e7b3p-64L, -0xc018211cc4ed21bbp-129L}},
    {{0x8fe1a1ec045f7418p-67L, 0xb34643106c367f3ap-132L}, {0xff5e1115477cf85ep-64L, 0x9a49a7aa63b89e3ap-129L}},
    {{0x97dc492f6648ff73p-67L, -0xceeb6944bb700883p-132L}, {0xff4b95350b739799p-64L, 0xbed854c2ab7ad5b0p-130L}},
    {{0x9fd658968baad4dcp-67L, -0xc8a94ca345b0e6dfp-133L}, {0xff381a094f7b771ap-64L, 0xbcc83690697c0c57p-133L}},
    {{0xa7cfc82765c7fae0p-67L, -0x89d01cc96282557ep-132L}, {0xff239fa58ebeb340p-64L, 0xee9113f6a1a7433bp-134L}},
    {{0xafc88fe885b9b5fdp-67L, -0x9e057d220448c948p-135L}, {0xff0e261e439f57eap-64L, 0xac6df5076bfb14fcp-129L}},
    {{0xb7c0a7e12468f6e2p-67L, -0xf429c4f36d323319p-132L}, {0xfef7ad88e7a2e618p-64L, -0xce8218d20c183721p-130L}},
    {{0xbfb808192a8720d8p-67L, -0xf4b9ffebf97bfe07p-134L}, {0xfee035fbf35cda63p-64L, 0x815a9afc6daca37fp-130L}},
    {{0xc7aea8993886206cp-67L, -0xeb7dc90c1bc23e0fp-132L}, {0xfec7bf8ede583471p-64L, 0xb44c1559e928f17ap-129L}},
    {{0xcfa4816aae8fca4dp-67L, 0xb6bf560ee0affdbfp-133L}, {0xfeae4a5a1effff69p-64L, -0xed1969f25f19a524p-130L}},
    {{0xd7998a97b47c7a7fp-67L, -0x967422dc0f4bfeb5p-134L}, {0xfe93d6772a86db88p-64L, -0x9b416c94bed70888p-131L}},
    {{0xdf8dbc2b41c8ebd2p-67L, 0xc20ef52663e52b02p-133L}, {0xfe78640074cd88f5p-64L, 0xf5e1b461ab08d957p-131L}},
    {{0xe7810e31258b3fc1p-67L, 0xa89046027607c9a8p-133L}, {0xfe5bf311704873e0p-64L, -0x8cef9097de5891e3p-130L}},
    {{0xef7378b60e672eafp-67L, 0xe3a091d31ab219b5p-136L}, {0xfe3e83c68de4420fp-64L, -0x8b6ee0925ebde49bp-129L}},
    {{0xf764f3c79281589bp-67L, -0xcae8a7780998248fp-132L}, {0xfe20163d3ce961f5p-64L, 0xaeb0f1dbe8ae0179p-131L}},
    {{0xff5577743771ae50p-67L, 0xd350ce43f13f0b4bp-133L}, {0xfe00aa93eade9b6dp-64L, 0xf35094efb78c672bp-131L}},
    {{0x83a27de5bd1a7594p-66L, 0xf7f4bb91b96bf542p-133L}, {0xfde040ea036aa234p-64L, -0xd68e798fbaeb14d1p-129L}},
    {{0x8799bc6eeb8e8bb1p-66L, -0xe5e36c3c186c628dp-131L}, {0xfdbed95ff034aa44p-64L, -0x9482c26953b3a569p-129L}},
    {{0x8b90735e68e08592p-66L, -0xa768c28cc8fdcce9p-133L}, {0xfd9c741718c3fe33p-64L, -0x8b851bbcb9e14bccp-129L}},
    {{0x8f869ebd7e757522p-66L, 0xd5ecd12cb6945e90p-134L}, {0xfd791131e25e97abp-64L, 0xa98f662ec4ba5983p-129L}},
    {{0x937c3a960142c866p-66L, 0xe9fccab070b37e9cp-131L}, {0xfd54b0d3afe6ba2bp-64L, -0xd448eb3d1c09c95dp-129L}},
    {{0x977142f255c47436p-66L, 0xbc3e8847ea1c67adp-131L}, {0xfd2f5320e1b79021p-64L, -0xc9644ba0ce10c6abp-129L}},
    {{0x9b65b3dd73f28f6ap-66L, 0xa736c7a01f327b57p-131L}, {0xfd08f83ed580ca98p-64L, 0xdbc33eb0687f3bf8p-129L}},
    {{0x9f598962eb365a90p-66L, -0xa665264d1bc1535ep-131L}, {0xfce1a053e621438bp-64L, 0xdac18edd188b7e15p-129L}},
    {{0xa34cbf8ee65eb02bp-66L, -0x8d8861255b3d4263p-133L}, {0xfcb94b876b80a306p-64L, -0xae401af13dd95a69p-129L}},
    {{0xa73f526e2f93d995p-66L, -0xc49aa7f1a07decb6p-131L}, {0xfc8ffa01ba680741p-64L, 0xfc0b2c561b3fbe40p-129L}},
    {{0xab313e0e344ac47dp-66L, -0x989be7cd7e393c74p-131L}, {0xfc65abec2459afe2p-64L, -0xa32994933260cf7cp-130L}},
    {{0xaf227e7d09379521p-66L, 0xef3e701d928a4a96p-131L}, {0xfc3a6170f767ac73p-64L, 0xbac7b3353a873c3bp-129L}},
    {{0xb3130fc96e3f9147p-66L, 0xc8e22c0ce212c18fp-132L}, {0xfc0e1abb7e098e5ep-64L, -0x87b94e8213fc17fap-131L}},
    {{0xb702ee02d26a5fffp-66L, -0xcb1722e072462085p-132L}, {0xfbe0d7f7fef11e71p-64L, -0xab788ea81612b750p-129L}},
    {{0xbaf2153957d29a4ap-66L, 0x80eddf1ef0938318p-132L}, {0xfbb29953bcde1634p-64L, -0xad987dcf85ccc4d4p-130L}},
    {{0xbee0817dd795a8adp-66L, 0xb50e23c97c2b12c4p-131L}, {0xfb835efcf670dd2dp-64L, -0xc80c36dcb408af61p-131L}},
    {{0xc2ce2ee1e5c2e9bep-66L, -0xa69c89d59ab1ed6ap-131L}, {0xfb532922e5fc4a42p-64L, 0xda3dc06481a438d7p-136L}},
    {{0xc6bb1977d54a1dbep-66L, 0xbb3a688d59c4c91cp-134L}, {0xfb21f7f5c156696bp-64L, 0xac1fe28ac5fd7667p-136L}},
    {{0xcaa73d52bbe9135cp-66L, -0xbb8753f2dfc55187p-131L}, {0xfaefcba6b9a845dfp-64L, 0xf91b8ef875d5d90ap-129L}},
    {{0xce9296867618919cp-66L, 0x87b016226fa7d28ap-131L}, {0xfabca467fb3cb8f2p-64L, -0xbe583f89c5731487p-130L}},
    {{0xd27d2127aaf87b12p-66L, -0xf67b9576ac1136d5p-135L}, {0xfa88826cad4e3dc8p-64L, 0xe60af6f234142643p-129L}},
    {{0xd666d94bd03b2667p-66L, 0xf895052642b0ef0bp-131L}, {0xfa5365e8f1d3ca28p-64L, -0x83c494512a3364d0p-129L}},
    {{0xda4fbb092e0fe85ap-66L, 0xbe864c358c8ab3a5p-131L}, {0xfa1d4f11e54cac7fp-64L, 0xa19b822f4641f90fp-129L}},
    {{0xde37c276e30ccb38p-66L, 0xd2b53d865582e452p-132L}, {0xf9e63e1d9e8b6f6fp-64L, 0xb8a5aeb96d7b6704p-130L}},
    {{0xe21eebace8176ff5p-66L, 0x867a39f733b48324p-132L}, {0xf9ae33432e7fc2fap-64L, -0x96f8300441e195e6p-129L}},
    {{0xe60532c4144d14f3p-66L, -0xd09bc87c6b2b990ap-133L}, {0xf9752eba9fff6b99p-64L, -0xf7a82a4a9f56ad9ap-129L}},
    {{0xe9ea93d620e9be90p-66L, 0xb4cb770bd97e13d3p-131L}, {0xf93b30bcf78e376bp-64L, 0xcd07678434a11e7bp-129L}},
    {{0xedcf0afdad2e7d9ap-66L, 0xef9499c81f0d9651p-132L}, {0xf90039843324f9b9p-64L, 0x8082d833096d97dap-129L}},
    {{0xf1b294564246cfb7p-66L, -0xb73f3963fe3670b8p-136L}, {0xf8c4494b49f78cfcp-64L, 0x9a9156b33133306ep-131L}},
    {{0xf5952bfc572d15e8p-66L, 0xfca854698aba3304p-132L}, {0xf887604e2c39dbb2p-64L, 0xe4ec5825059a78a0p-132L}},
    {{0xf976ce0d548e1d3dp-66L, 0xf485fbcf523b1becp-131L}, {0xf8497ec9c2e3f02fp-64L, -0xbea7159049e7056bp-129L}},
    {{0xfd5776a798abb5d4p-66L, 0x9debdc7351e8b1afp-131L}, {0xf80aa4fbef750ba8p-64L, -0xf859868d40d60eb8p-129L}},
    {{0x809b90f53d9f2a22p-65L, -0xbc55df39d592cd36p-133L}, {0xf7cad3238bb5c4bbp-64L, -0xbbf019bc9457df8ep-129L}},
    {{0x828ae5fb28aadcc9p-65L, -0xc29dfd8ec7722b84p-132L}, {0xf78a098069792dabp-64L, -0x86c237b4dc9074b3p-129L}},
    {{0x8479b876389c4ee8p-65L, -0xf5f50979fb19f1a7p-131L}, {0xf7484853525d0292p-64L, -0xa995ba3a7379b48dp-129L}},
    {{0x866806779b21acc1p-65L, -0xc28324f8ad1eeeb9p-130L}, {0xf7058fde0788dfc8p-64L, 0xb71fd10f13c9e84ap-133L}},
    {{0x8855ce110262c4f8p-65L, -0xf18a5681efdd8682p-130L}, {0xf6c1e063416c80c3p-64L, 0xb5222b7d5ba274c9p-134L}},
    {{0x8a430d54a6ef5641p-65L, 0xefc9493d4b8e81aap-130L}, {0xf67d3a26af7d07aap-64L, 0x97ada855f1800d00p-129L}},
    {{0x8c2fc25549acd6abp-65L, 0xf224316489cf795bp-130L}, {0xf6379d6cf7f14de8p-64L, 0xfd0112545587b365p-129L}},
    {{0x8e1beb2635c3b28cp-65L, 0xedfc1b9fe8ffc637p-133L}, {0xf5f10a7bb77d3dfap-64L, 0xc1da8b5784278328p-132L}},
    {{0x900785db428c0132p-65L, -0x846d2e214f09be90p-130L}, {0xf5a98199810c36bfp-64L, 0xe0bf40f4dfa312cep-131L}},
    {{0x91f29088d579ad62p-65L, -0x80334eff185e4d91p-132L}, {0xf561030ddd7a7896p-64L, 0xea9f4a32c6521555p-132L}},
    {{0x93dd0943e4080fbcp-65L, 0x97ceb54fca041b44p-132L}, {0xf5178f214b4d9c85p-64L, 0xca4cec17f496d307p-130L}},
    {{0x95c6ee21f5a4f915p-65L, 0xa7133e5b00d466e7p-130L}, {0xf4cd261d3e6c15bbp-64L, 0xda721d618c34ab00p-130L}},
    {{0x97b03d39259b2ae2p-65L, -0x94b842c03bd1ccddp-132L}, {0xf481c84c1fd3bdafp-64L, -0xaa63fc6ec7a6b759p-130L}},
    {{0x9998f4a024fc3bc2p-65L, -0xd252fcf3f4e6b821p-130L}, {0xf43575f94d4f6b27p-64L, 0xbd7eddac534a992bp-130L}},
    {{0x9b81126e3c89e645p-65L, 0x8d74fcee0bef083ap-131L}, {0xf3e82f71192b9477p-64L, 0xef24d16e82723376p-130L}},
    {{0x9d6894bb4e9ec004p-65L, 0xf554121e0e69c511p-133L}, {0xf399f500c9e9fd38p-64L, -0xa2cd51b384a8ef12p-129L}},
    {{0x9f4f799fd9165719p-65L, 0xf4a9981dc98bf17ep-131L}, {0xf34ac6f699f46fccp-64L, -0xb5298ac0326224d8p-129L}},
    {{0xa135bf34f734b41fp-65L, -0xe3ab82e2cfaf335fp-131L}, {0xf2faa5a1b74e82fdp-64L, 0xc3f40bf22ee701d2p-129L}},
    {{0xa31b6394638d3ec1p-65L, 0xc6e40db3cb17cdd7p-130L}, {0xf2a9915243466c01p-64L, 0x9902d3dfdefb7400p-129L}},
    {{0xa50064d879e90304p-65L, 0xee9aec23ab20b082p-130L}, {0xf2578a595224dd2ep-64L, 0xd7f45d65f3398ceap-129L}},
    {{0xa6e4c11c392c5551p-65L, -0xdbf0df8536124d0dp-130L}, {0xf2049108eadbf1bcp-64L, 0xeae7598f3d124060p-129L}},
    {{0xa8c8767b453bd367p-65L, -0xa3aa8443c3334130p-130L}, {0xf1b0a5b406b526d9p-64L, -0xf275402a46e5e467p-129L}},
    {{0xaaab8311e8e0c053p-65L, 0xdaa70975dbe1198fp-131L}, {0xf15bc8ae90fe6263p-64L, -0xd905f95c0b4c9d36p-129L}},
    {{0xac8de4fd17acb97cp-65L, 0xe97587fc195c8a44p-130L}, {0xf105fa4d66b607a6p-64L, 0xfa89c084e4a40887p-129L}},
    {{0xae6f9a5a6fdcc2e9p-65L, -0x9d2db178b808996ap-130L}, {0xf0af3ae656361a65p-64L, -0xf3f71eab9505470ap-130L}},
    {{0xb050a1483c3ba8d9p-65L, -0x9fd15dbb32444032p-136L}, {0xf0578ad01ede7080p-64L, -0xb8c7ec4728cf6a02p-129L}},
    {{0xb230f7e57603b4d6p-65L, 0x8e3a1d0a32e6a63fp-130L}, {0xeffeea6270bdf2a3p-64L, -0xfa9435bf1a7cdec2p-129L}},
    {{0xb4109c51c6bfb44fp-65L, -0x9202444aace28b31p-132L}, {0xefa559f5ec3aec3ap-64L, 0x9d6066324f145a84p-129L}},
    {{0xb5ef8cad8a2b4ee4p-65L, -0xba9a82f36fdb99c3p-134L}, {0xef4ad9e421ba6b17p-64L, -0xd0238e086f747a62p-129L}},
    {{0xb7cdc719d012aa85p-65L, 0xf053ba76834d9210p-130L}, {0xeeef6a879146af0cp-64L, -0xc8d42ba2bea7e584p-133L}},
    {{0xb9ab49b85e315b7ep-65L, 0xd10af7549f88d955p-130L}, {0xee930c3baa34a9f1p-64L, 0xca2fb077793e88edp-129L}},
    {{0xbb8812abb2109e91p-65L, 0xa519d68926379761p-130L}, {0xee35bf5ccac89053p-64L, -0xc9b889232cb16e07p-130L}},
    {{0xbd64201702e4db47p-65L, 0xf1cf54f92e03a717p-131L}, {0xedd784483fd97b35p-64L, -0xb1a9b6c34021c2fcp-129L}},
    {{0xbf3f701e436a6c94p-65L, -0xef36afd6bc774eb4p-130L}, {0xed785b5c44741b45p-64L, -0xd8752868c598ebd6p-129L}},
    {{0xc11a00e623c1adf0p-65L, -0x91b8d964c689a1e2p-132L}, {0xed1844f8017c7dd5p-64L, -0xe698b580504062f9p-129L}},
    {{0xc2f3d094134a4b15p-65L, -0xfc592814c7f06b68p-130L}, {0xecb7417b8d4ee3ffp-64L, -0xf21516fe3156dc38p-130L}},
    {{0xc4ccdd4e427dd070p-65L, 0xff78ba9e3dfac6a0p-130L}, {0xec555147eb5fac51p-64L, 0xc52835d626a11989p-129L}},
    {{0xc6a5253ba4c97a89p-65L, 0x80ba9d98c9762aa3p-130L}, {0xebf274bf0bda4f62p-64L, 0x88fcad4126c4cf32p-129L}},
    {{0xc87ca683f2674266p-65L, -0xdc13434576b7d5c6p-130L}, {0xeb8eac43cb3f6facp-64L, -0xb7001eceeb1eba06p-129L}},
    {{0xca535f4faa36252cp-65L, 0xc7b065f02a102847p-130L}, {0xeb29f839f201fd14p-64L, -0x8d90d2fb0dd2b0e2p-129L}},
    {{0xcc294dc81391a51ep-65L, 0xfcf738adfde0ba8bp-130L}, {0xeac4590634236c82p-64L, 0xab4f0cd588b7b9d6p-131L}},
    {{0xcdfe701740288214p-65L, -0xe32e6fa7ae02d015p-131L}, {0xea5dcf0e30cf03e7p-64L, -0xd1221e9c27b35d41p-129L}},
    {{0xcfd2c4680dd2a7a5p-65L, 0xae528d10f4adbee1p-130L}, {0xe9f65ab871f43b17p-64L, -0xc99ef13502ce65a5p-129L}},
    {{0xd1a648e628664f2ep-65L, 0xef1c4af313337712p-130L}, {0xe98dfc6c6be031e6p-64L, 0xdd3089cbdd18a75bp-132L}},
    {{0xd378fbbe0b8c53cfp-65L, 0xc28d219253b3f311p-130L}, {0xe924b4927cd63be3p-64L, -0x98c296d80128b318p-131L}},
    {{0xd54adb1d0493b69dp-65L, 0xd829d87f8fe79567p-130L}, {0xe8ba8393eca7821bp-64L, -0xb5384f96dc93dfddp-129L}},
    {{0xd71be5313444512dp-65L, 0xa533e4609891f61cp-131L}, {0xe84f69daec49bb52p-64L, -0x9ee10f4e9154ac49p-129L}},
    {{0xd8ec182990b0b4a4p-65L, -0x90b2e67d464eb54ep-130L}, {0xe7e367d2956cfb17p-64L, -0x92abdc357cc65ff5p-129L}},
    {{0xdabb7235e707337dp-65L, 0xe28be737a244b0fep-130L}, {0xe7767de6ea10981bp-64L, 0xd054edafd2077c02p-129L}},
    {{0xdc89f186dd621439p-65L, -0xad2f6c3ff0b2b846p-132L}, {0xe708ac84d4172a3ep-64L, 0x9cdd98884d0a7850p-130L}},
    {{0xde57944df496eb16p-65L, 0xdcbf71b5577c1499p-133L}, {0xe699f41a24d9a0b1p-64L, -0xf9732e925608e08dp-129L}},
    {{0xe02458bd8a05191ap-65L, -0xcc540b02cbf333c8p-136L}, {0xe62a551594b970a7p-64L, 0xe162ba83a981c908p-129L}},
    {{0xe1f03d08d9636e89p-65L, 0xf67ab086ee2f10adp-131L}, {0xe5b9cfe6c2b1dd03p-64L, 0xd89542b2bcf803e7p-132L}},
    {{0xe3bb3f63fe8cef0ap-65L, 0xeb2e5c2a7d9ca71cp-130L}, {0xe54864fe33e8575dp-64L, -0xa81485e3461c9cafp-129L}},
    {{0xe5855e03f74cb5a5p-65L, 0x8a018c1fd83e2e17p-131L}, {0xe4d614cd533bfaebp-64L, -0xfbddc7e544124027p-130L}},
    {{0xe74e971ea528f6d0p-65L, 0xdd7b494759fd810cp-131L}, {0xe462dfc670d421abp-64L, 0xf468564048a3c51bp-130L}},
    {{0xe916e8eacf2d1ec6p-65L, -0x873cf1aa87fccc1bp-130L}, {0xe3eec65cc1ae1446p-64L, -0x8f0ea9e17da54f1fp-129L}},
    {{0xeade51a023b30a51p-65L, 0x9129d7f0a71de6f6p-130L}, {0xe379c9045f29d518p-64L, -0xedfdd56da0f7ea13p-130L}},
    {{0xeca4cf773a2b5850p-65L, 0xf254fbdd07901383p-132L}, {0xe303e832469606dfp-64L, -0xd3f41d19c8db1c6bp-129L}},
    {{0xee6a60a994e4d21bp-65L, -0xce47a38099865318p-130L}, {0xe28d245c58baef72p-64L, 0x89788caaf000f10ep-130L}},
    {{0xf02f0371a2d2e910p-65L, -0xf8f59438ada9e4c7p-130L}, {0xe2157df959649707p-64L, -0xa77b07f14e5c5d4cp-129L}},
    {{0xf1f2b60ac153477bp-65L, -0x9042133f11e39cf7p-131L}, {0xe19cf580eeec046bp-64L, -0xbd7ba0b16ff02621p-129L}},
    {{0xf3b576b13df27312p-65L, 0xdf5ff8fd5faa0080p-130L}, {0xe1238b6ba1bf96b8p-64L, -0xe90a1cbb24d29c45p-129L}},
    {{0xf57743a2582f7f44p-65L, -0x9b43c9b027c8499ap-130L}, {0xe0a94032dbea7ceep-64L, -0x8444c4ba0a0a4cf5p-129L}},
    {{0xf7381b1c433ecd8fp-65L, 0xd0e550a342b56ac5p-132L}, {0xe02e1450e89b4bf3p-64L, 0x86b24ebba5473613p-129L}},
    {{0xf8f7fb5e27cbda2ep-65L, 0x84be29d496fec44fp-130L}, {0xdfb20840f3a9b36fp-64L, 0xf5c58a2a6851216cp-129L}},
    {{0xfab6e2a825ba1343p-65L, 0x869f8cbd010154bcp-133L}, {0xdf351c7f091b51fep-64L, -0xa914f09faa7f1144p-129L}},
    {{0xfc74cf3b55e4b8cfp-65L, -0xd5ea1a5feb97b4dfp-131L}, {0xdeb7518814a7a932p-64L, -0x8866ee7dec657c76p-129L}},
    {{0xfe31bf59cbddc3b2p-65L, -0xaf84d15dbd638ebap-132L}, {0xde38a7d9e13b31ebp-64L, 0xce45036187e46e7bp-131L}},
    {{0xffedb14697abd1f5p-65L, -0xacda2df492ba9884p-130L}, {0xddb91ff318799173p-64L, -0x85b75a5eb8eec15dp-129L}},
    {{0x80d451a2e3c38b4ep-64L, -0x853def2847eb2b0dp-129L}, {0xdd38ba53423eefe2p-64L, 0x826bb5604c4b7a76p-131L}},
    {{0x81b149ce34caa5a5p-64L, -0xcd78397b01594aacp-131L}, {0xdcb7777ac4207051p-64L, 0xd1e63c7d6f019d39p-129L}},
    {{0x828dc04846d250fcp-64L, -0x979469070f25a65ap-129L}, {0xdc3557eae0ebcb4ep-64L, -0xcfe2ad893ab76a71p-129L}},
    {{0x8369b434a372da7fp-64L, -0x946eb1c039263c3fp-129L}, {0xdbb25c25b8260c15p-64L, -0x91843671366e48f4p-132L}},
    {{0x844524b756d239e0p-64L, 0xef0024eccd955a74p-129L}, {0xdb2e84ae4589711dp-64L, 0xcf2d36c9af44a829p-130L}},
    {{0x852010f4f0800521p-64L, 0xde2f6375851d4f42p-130L}, {0xdaa9d20860827064p-64L, -0x86b8fd85ea859b34p-134L}},
    {{0x85fa78128450e0edp-64L, 0xced695fe437f7cf5p-133L}, {0xda2444b8bbabe00ep-64L, -0xe83ff8f3d7eb14bbp-129L}},
    {{0x86d45935ab396cb5p-64L, -0xdef0bee908d58655p-131L}, {0xd99ddd44e44a43d5p-64L, -0xad717049ab7efbe4p-130L}},
    {{0x87adb3848428a9a8p-64L, -0x9760d0227d48a891p-131L}, {0xd9169c3341c63fd2p-64L, 0xb2d0580524140cacp-130L}},
    {{0x88868625b4e1dbb2p-64L, 0xc4cc404cc08949c8p-130L}, {0xd88e820b1526311ep-64L, -0xaa78410fcf9596b2p-130L}},
    {{0x895ed0406ad5e3a7p-64L, 0xa5ffb9fa565daa6dp-129L}, {0xd8058f547886ecd5p-64L, -0xd71955fb3ed0daa8p-131L}},
    {{0x8a3690fc5bfc11c0p-64L, -0xd5943b18caf5da17p-129L}, {0xd77bc4985e93a608p-64L, -0xd89e5d1be510e510p-130L}},
    {{0x8b0dc781c7aa6f8fp-64L, -0xf72e6f240bbdc8bbp-129L}, {0xd6f1226091fcfb1ap-64L, 0xff137e83e6e65dabp-129L}},
    {{0x8be472f9776d809bp-64L, -0xd477e8edbc29c299p-132L}, {0xd665a937b4ef2b1fp-64L, 0xdaa375adb3114883p-129L}},
    {{0x8cba928cbfdf78c1p-64L, -0xf5d271cb97583d04p-129L}, {0xd5d959a9408773b7p-64L, -0x98241ef01bc7de34p-129L}},
    {{0x8d902565817ee784p-64L, -0xc863865daff3fdcdp-129L}, {0xd54c3441844897fdp-64L, -0xe0f581f3541c8b2dp-129L}},
    {{0x8e652aae2984d781p-64L, -0xa7b66241506f552bp-131L}, {0xd4be398da58e9112p-64L, 0x8bac289c19a887efp-129L}},
    {{0x8f39a191b2ba6123p-64L, -0xb80b617c54b80058p-129L}, {0xd42f6a1b9f0168cep-64L, -0xfce3d09c3726cfb2p-132L}},
    {{0x900d893ba64dafc6p-64L, -0xc7f8a4f440d11f36p-129L}, {0xd39fc67a40073f1ep-64L, 0x8d12b42104099f6ap-129L}},
    {{0x90e0e0d81ca67879p-64L, 0xd992591d518502b8p-129L}, {0xd30f4f392c357ab0p-64L, 0xcc38bf514fb364ccp-129L}},
    {{0x91b3a793be39e187p-64L, 0xb3fb0942ff714f78p-131L}, {0xd27e04e8dac12566p-64L, 0xc62f813316de1bb7p-129L}},
    {{0x9285dc9bc45dd9eap-64L, 0xf40915ef33967106p-130L}, {0xd1ebe81a95ee752ep-64L, 0x9144d79a65add246p-129L}},
    {{0x93577f1dfa1bdfeap-64L, -0xaf680201874c7cf2p-129L}, {0xd158f9607a7f81cap-64L, -0xc5b8891b1c8a0d5dp-135L}},
    {{0x94288e48bd0335fcp-64L, 0x838997a524092f52p-129L}, {0xd0c5394d77222819p-64L, 0xbc4ae6d806ae8e10p-129L}},
    {{0x94f9094afdfa8528p-64L, 0xb3313d3cd14d8481p-129L}, {0xd030a8754bdd1b79p-64L, -0xd64c8d037aef1fa1p-129L}},
    {{0x95c8ef544210ec0cp-64L, -0xdc76c85aabec2f5dp-129L}, {0xcf9b476c897c25c6p-64L, -0x80315e45819ee2a1p-129L}},
    {{0x96983f94a34e79bap-64L, 0xbfcbf243c16b8885p-129L}, {0xcf0516c890fb96a2p-64L, -0xf7457ac9e1455640p-129L}},
    {{0x9766f93cd18413a7p-64L, -0xaa07c607207aea89p-129L}, {0xce6e171f92f2e27fp-64L, 0xc8894c9fb110376cp-130L}},
    {{0x98351b7e131ac5bep-64L, -0xc16e991ceac77322p-129L}, {0xcdd649088efe721ap-64L, -0xb1c86560b3232e6fp-130L}},
    {{0x9902a58a45e27bedp-64L, 0xd0825684d6cebdaap-129L}, {0xcd3dad1b5328a2e4p-64L, 0xb3f327e9ea211034p-129L}},
    {{0x99cf9693dfe02444p-64L, 0xb8e8dab190dbafeep-131L}, {0xcca443f07b51f90cp-64L, -0xc98adc717edcef11p-131L}},
    {{0x9a9bedcdf01b38dap-64L, -0xd81850fbf0fc43aep-129L}, {0xcc0a0e21709883a4p-64L, -0xff6ee1ee5f811c43p-136L}},
    {{0x9b67aa6c1f6ab0b7p-64L, 0xf90645adbe8ceebep-132L}, {0xcb6f0c4868be7395p-64L, 0x8977239a64223fbcp-129L}},
    {{0x9c32cba2b14156efp-64L, 0xa4ad89f0af32394dp-133L}, {0xcad33f00658fe5e8p-64L, 0x812ef03ce99a839bp-130L}},
    {{0x9cfd50a684798719p-64L, 0xe9b477316fd9bdedp-129L}, {0xca36a6e53447e206p-64L, -0xe435a1d438b7485dp-129L}},
    {{0x9dc738ad14204e69p-64L, -0xca74fa5e0f4fb34ep-129L}, {0xc99944936cf48c89p-64L, 0x8ffc9ff3259eedbdp-131L}},
    {{0x9e9082ec783ff08bp-64L, 0xa90b52cf4f16ac03p-135L}, {0xc8fb18a871da8f40p-64L, -0xbd33fb3df2e0976dp-129L}},
    {{0x9f592e9b66a9cf90p-64L, 0xd478f54782033309p-129L}, {0xc85c23c26ed7b6f0p-64L, 0xa77aa3623c94b411p-131L}},
    {{0xa0213af133bfb608p-64L, -0xb355bd13fa39c124p-129L}, {0xc7bc668058c4c78bp-64L, -0xe9ed4d61ee96c6cdp-129L}},
    {{0xa0e8a725d33c828cp-64L, 0x8fd287ecf4d0afffp-131L}, {0xc71be181ecd6875dp-64L, -0xe92d4f52fe19aefcp-131L}},
    {{0xa1af7271d8fc33fap-64L, 0xacce6c2aca5adad1p-132L}, {0xc67a9567affe01ebp-64L, 0x8b6e358f98ab7314p-129L}},
    {{0xa2759c0e79c35582p-64L, 0xa4f8656abea80b83p-129L}, {0xc5d882d2ee48030cp-64L, 0xf80fa51d303c6901p-129L}},
    {{0xa33b23358c05c9d5p-64L, -0xd59dc3542cb79d25p-132L}, {0xc535aa65ba3bcaebp-64L, -0xdb1c4cd4f219abc1p-129L}},
    {{0xa400072188acf49dp-64L, -0xa53a31f687f1f2e4p-130L}, {0xc4920cc2ec38fb89p-64L, 0xd9c413ed844427e3p-131L}},
    {{0xa4c4470d8bdd4186p-64L, -0xdc9461096e402786p-132L}, {0xc3edaa8e21d4c073p-64L, 0xf20843c2b3314ec3p-131L}},
    {{0xa587e23555bb0808p-64L, 0xda05738cc59ba526p-129L}, {0xc348846bbd363134p-64L, -0xe003a802c45d8fccp-129L}},
    {{0xa64ad7d54b2ecb34p-64L, -0xf08df422122979d6p-132L}, {0xc2a29b00e471ef3cp-64L, -0x9a14f9d5829fa21dp-131L}},
    {{0xa70d272a76a8d4b7p-64L, -0x97c4dbe3b5122dd2p-130L}, {0xc1fbeef380e4ffddp-64L, 0xb4c27d90e45ec880p-129L}},
    {{0xa7cecf7288e42a5ep-64L, -0xa4e2ce7682387bfbp-129L}, {0xc15480ea3e8ee2f9p-64L, 0xed04a3130761fc4fp-129L}},
    {{0xa88fcfebd9a8dd48p-64L, -0xe861c48830ede337p-131L}, {0xc0ac518c8b6ae711p-64L, -0x8b90b8228de69d4ap-129L}},
    {{0xa95027d5688db210p-64L, -0xa10a1d0d18fcd91ep-129L}, {0xc003618296c8bb55p-64L, 0xfb560a8d95398337p-131L}},
    {{0xaa0fd66eddb92123p-64L, 0xb0a14834e446e281p-130L}, {0xbf59b17550a44068p-64L, 0xeb2d252cacf9e7c7p-129L}},
    {{0xaacedaf88aa1ae8ep-64L, -0xa7dfb75814181fd3p-130L}, {0xbeaf420e68fc986fp-64L, -0xd5b682c973b6759ap-129L}},
    {{0xab8d34b36acd9872p-64L, 0x8769a1f632ebf1d7p-131L}, {0xbe0413f84f2a771cp-64L, 0xc2928d51197e9b44p-129L}},
    {{0xac4ae2e12491db73p-64L, -0xdd36a83b1793031ep-135L}, {0xbd5827de3135b26dp-64L, 0x907e7205426e7870p-129L}},
    {{0xad07e4c409d08c50p-64L, -0xb8adf5089ea7b68fp-129L}, {0xbcab7e6bfb2a14aap-64L, -0x9dba7516b912826dp-129L}},
    {{0xadc4399f18b685f1p-64L, 0xf30ca862bb0b1c70p-133L}, {0xbbfe184e566b706ap-64L, -0xf557fbb924d6f339p-129L}},
    {{0xae7fe0b5fc786b2ep-64L, -0xd323c52a1d7eb6efp-129L}, {0xbb4ff632a908f73fp-64L, -0xfab9f18d1899b12cp-130L}},
    {{0xaf3ad94d0e0efb85p-64L, -0xc8cd5da2eb988d44p-130L}, {0xbaa118c7150fd3b5p-64L, -0x935c585311d4d700p-129L}},
    {{0xaff522a954f2ba17p-64L, -0x988408efa4730286p-130L}, {0xb9f180ba77dd0751p-64L, 0xc51c26b52a105320p-129L}},
    {{0xb0aebc1087d6e61cp-64L, 0xfb05e7f99d61eca0p-129L}, {0xb9412ebc696e8d47p-64L, 0x8b7a5ffab8af108ep-134L}},
    {{0xb167a4c90d63c424p-64L, 0x99ea9276f98477a8p-129L}, {0xb890237d3bb3c285p-64L, -0x93d6bf58dfd280bep-129L}},
    {{0xb21fdc19fcf0375bp-64L, -0xe2e6822166624725p-132L}, {0xb7de5fadf9dd13d6p-64L, -0x9e3f7262517da692p-130L}},
    {{0xb2d7614b1f3aaa25p-64L, -0x834a477d62078d70p-130L}, {0xb72be40067aaf2c0p-64L, 0xa1b7b6f42987afaap-129L}},
    {{0xb38e33a4ef214551p-64L, -0xe5778787f7d7447cp-129L}, {0xb678b12700bc11d3p-64L, -0xcd5ae17d1863ec01p-132L}},
    {{0xb44452709a597529p-64L, 0xb226eca8694b3a22p-133L}, {0xb5c4c7d4f7dae916p-64L, -0xa70f266169cb6ce6p-129L}},
    {{0xb4f9bcf80226bbb1p-64L, 0xe94fc2c27c350759p-130L}, {0xb51028be364a834ep-64L, -0xbe991a36d160380fp-133L}},
}};

// Taylor coefficients, rounded: sin d - d = d^3 (kS3 + d^2 (kS5 + ...)),
// 1 - cos d = d^2 (kC2 + d^2 (kC4 + ...)).
constexpr long double kS3 = -1.0L / 6;
// The signs of the series are in the constants, so the nested sums use plus throughout. The sine
// series stops at d^9: with |d| at most 2^-9 the first term left out, d^11/11!, is below 2^-124,
// far under the rounding error of the d^3 term, which is near 2^-94 with a 64-bit significand.
constexpr long double kS5 = 1.0L / 120;
constexpr long double kS7 = -1.0L / 5040;
constexpr long double kS9 = 1.0L / 362880;
// These belong to 1 - cos d and not to cos d, hence the positive first term and the negative
// second. The first term left out is d^10/10!, below 2^-111 for |d| up to 2^-9. The number of
// terms is tied to the table step: a step twice as wide would make that omitted term 1024 times
// larger.
constexpr long double kC2 = 0.5L;
constexpr long double kC4 = -1.0L / 24;
constexpr long double kC6 = 1.0L / 720;
constexpr long double kC8 = -1.0L / 40320;

// What both kernels share: the table point a = k/256 nearest to r and
// the offset d = r - a with its small functions.
struct Offset {
  // Points into the constant table, which lasts as long as the program, so an Offset can be copied
  // and returned without owning anything.
  const TableEntry* at;
  long double dh;      // d = dh + dl, dh = rh - a exactly
  // The low part of the angle, carried along unchanged. It is kept apart because adding it to dh
  // would round off its last bits; the kernels multiply it separately.
  long double dl;
  // Taken from dh alone. Including dl would move it by about dh * dh / 2 times dl, at most 2^-19
  // of dl, which is left out. The direct effect of dl on the sine of d is in the kernels'
  // first-order term instead.
  long double sinTail;  // sin d - d
  long double cosTail;  // 1 - cos d, with the first-order term of dl
};

// Picks the table row for r and evaluates the offset's small functions. r.hi must not be negative
// and must lie below 403/512 = 0.787109375, so that 512 rh truncates to at most 402 and k is at
// most 201, the last row. A quarter of pi fits: 512 times 0.785398 is 402.12, truncated to 402,
// and 403 >> 1 is 201. r.lo has no part in choosing the row, so it must be tiny beside the table
// step.
Offset Split256(const ExtendedPair& r) {
  // k = round(256 rh) from the exact 512 rh, so that |dh| <= 2^-9 <= rh
  // for k >= 1 and rh - a is exact.
  const int k = (static_cast<int>(r.hi * 512) + 1) >> 1;
  // For rh = 0.3, 512 rh is 153.6, truncated to 153; adding one and halving gives k = 77, so a =
  // 0.30078125 and dh = -0.00078125. The offset is negative whenever the angle lies below its
  // table point. A halfway angle goes up: rh = 1/512 gives k = 1 and dh = -1/512. For k = 0 the
  // offset is rh itself. Dividing k by 256 is exact, as only the exponent changes.
  const long double dh = r.hi - static_cast<long double>(k) / 256;
  const long double d2 = dh * dh;
  // The difference comes straight from its series because subtracting d from a computed sin d
  // would cancel: at |d| = 2^-9 the two agree in about their first 20 bits. The result has the
  // opposite sign to dh; for dh = -0.00078125 it is about +7.95e-11.
  const long double sinTail = dh * d2 * (kS3 + d2 * (kS5 + d2 * (kS7 + d2 * kS9)));
  // The last product corrects for dl: moving d by dl changes 1 - cos d by sin d times dl, which is
  // about dh * dl. This is the larger of the effects dl has on the two tails, so it is the one
  // kept. For dh = -0.00078125 the tail is about 3.05e-7. When dh is zero both tails are exactly
  // zero, and only the table values and dl remain in the kernels.
  const long double cosTail = d2 * (kC2 + d2 * (kC4 + d2 * (kC6 + d2 * kC8))) + dh * r.lo;
  // The values must follow the field order of Offset. The last four are all long double, so two of
  // them exchanged would still compile and give wrong results.
  return {&kTable[k], dh, r.lo, sinTail, cosTail};
}

}  // namespace

// Below 1/512 the row is k = 0, where S is 0 and C is 1, so the sum reduces to r plus sinTail, the
// plain series. Small angles therefore keep their relative precision, which a difference of two
// larger numbers would lose, and an angle of zero gives zero. Quadrants are not handled here: the
// result is the sine of r just as given.
ExtendedPair SineKernel(const ExtendedPair& r) {
  const Offset o = Split256(r);
  const ExtendedPair& S = o.at->sin;
  const ExtendedPair& C = o.at->cos;
  // sin(a + d) = S + C d + (C (sin d - d) - S (1 - cos d))
  ExtendedPair cd = TwoProduct(C.hi, o.dh);
  // The product of the leading parts can reach 2^-9, and its rounding error, up to about 2^-74,
  // would spoil the pair, so TwoProduct keeps that error in cd.lo. The two cross products are
  // small enough for plain long double arithmetic and join it there: the first brings in the
  // angle's low part, the second the table's. The product C.lo * dl, of two low parts, is too
  // small to matter and is left out.
  cd.lo += C.hi * o.dl + C.lo * o.dh;
  // The cosine tail is subtracted because sin(a + d) is S cos d + C sin d, with cos d = 1 -
  // cosTail. The sum is below 2^-19 in size, so one long double holds it with an error around
  // 2^-83. Leading parts of S and C suffice, since their low parts would change it by only about
  // one part in 2^64.
  const long double tail = C.hi * o.sinTail - S.hi * o.cosTail;
  // TwoSum makes no demand on which operand is larger, and row 0 needs that: S.hi is zero there
  // while cd.hi is usually not. From row 1 on, S.hi is about 1/256 or more and cd.hi at most
  // 1/512.
  const ExtendedPair s = TwoSum(S.hi, cd.hi);
  // The small terms are summed among themselves and meet s.hi only once, since adding them to it
  // one by one would round each time. FastTwoSum then makes hi the rounded total and lo its
  // remainder; it relies on the first operand being the larger, which holds because the
  // corrections are tiny beside s.hi. Near 0.3 the sum runs 0.2962665 - 0.0007462 - 0.0000001 =
  // 0.2955202, the sine of 0.3.
  return FastTwoSum(s.hi, s.lo + (S.lo + (cd.lo + tail)));
}

// Follows the sine kernel with S and C exchanged, and with the first-order term and the tail
// subtracted. It takes the same range of r. Over that range the cosine stays above 0.7, so the
// leading part always dominates and no digits are lost to cancellation. An angle of zero selects
// row 0, where S is 0 and C is 1, and gives exactly 1.
ExtendedPair CosineKernel(const ExtendedPair& r) {
  const Offset o = Split256(r);
  const ExtendedPair& S = o.at->sin;
  const ExtendedPair& C = o.at->cos;
  // cos(a + d) = C - S d - (S (sin d - d) + C (1 - cos d))
  ExtendedPair sd = TwoProduct(S.hi, o.dh);
  // The cross products again carry the low parts of the angle and of the table. In row 0 both are
  // zero because S is zero, and the angle's low part then acts only through the dh * dl term
  // inside cosTail.
  sd.lo += S.hi * o.dl + S.lo * o.dh;
  // Both products are added here because the whole tail is subtracted at the end. Expanding C cos
  // d - S sin d, with cos d = 1 - cosTail and sin d = d + sinTail, gives C - S d - (S sinTail + C
  // cosTail). A sign changed here needs the matching change in the return statement.
  const long double tail = S.hi * o.sinTail + C.hi * o.cosTail;
  // The pair sd enters negated in two places, its hi here and its lo in the return statement;
  // negating only one would leave an error the size of the other. For an angle below its table
  // point sd.hi is negative, so this step raises the cosine above C.hi.
  const ExtendedPair s = TwoSum(C.hi, -sd.hi);
  // C.lo is added as part of the table value, while sd.lo and the tail are taken away together.
  // Near 0.3, C is 0.9551053, S d is -0.0002315 and the tail is 0.0000003, so the result is
  // 0.9551053 + 0.0002315 - 0.0000003 = 0.9553365, the cosine of 0.3.
  return FastTwoSum(s.hi, s.lo + (C.lo - (sd.lo + tail)));
}

}  // namespace distbearing::geodesy
