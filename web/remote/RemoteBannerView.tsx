import { bannerTexts, type RemoteBanner } from "./remoteView";

const bannerClass: Record<RemoteBanner, string> = {
  denied: "border-live/40 bg-live/10 text-sm text-[#ffe4e6]",
  noControl: "border-[#fcbb00]/30 bg-[#fcbb00]/10 text-xs text-[#fee685]",
};

export function RemoteBannerView({ banner }: { banner: RemoteBanner }) {
  return (
    <div
      role="status"
      data-testid={`banner-${banner}`}
      className={`rounded-xl border px-3 py-2 ${bannerClass[banner]}`}
    >
      {bannerTexts[banner]}
    </div>
  );
}
