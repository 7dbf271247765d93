import { bannerTexts, type RemoteBanner } from "./remoteView";

import type { ReactNode } from "react";

const bannerClass: Record<RemoteBanner, string> = {
  denied: "border-live/40 bg-live/10 text-sm text-[#ffe4e6]",
  noControl: "border-[#fcbb00]/30 bg-[#fcbb00]/10 text-xs text-[#fee685]",
  unreachable: "border-live/40 bg-live/10 text-sm text-[#ffe4e6]",
};

/** A banner under the header; `children` holds its action, when it has one. */
export function RemoteBannerView({
  banner,
  children,
}: {
  banner: RemoteBanner;
  children?: ReactNode;
}) {
  return (
    <div
      role="status"
      data-testid={`banner-${banner}`}
      className={`flex flex-wrap items-center gap-2 rounded-xl border px-3 py-2 ${bannerClass[banner]}`}
    >
      <span className="min-w-0 flex-1">{bannerTexts[banner]}</span>
      {children}
    </div>
  );
}
