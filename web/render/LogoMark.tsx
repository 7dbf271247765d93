// The TaveluneLive mark: a play triangle between two broadcast arcs in a rounded square.
import { useSvgId } from "./svgId";

export function LogoMark({ size = 32 }: { size?: number }) {
  const gradientId = useSvgId("tvl-g");
  const stroke = `url(#${gradientId})`;
  return (
    <svg width={size} height={size} viewBox="0 0 64 64" aria-hidden data-logo-mark="">
      <defs>
        <linearGradient id={gradientId} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#8b6cff" />
          <stop offset="1" stopColor="#22d3ee" />
        </linearGradient>
      </defs>
      <rect
        x="2"
        y="2"
        width="60"
        height="60"
        rx="16"
        fill="#0f1219"
        stroke={stroke}
        strokeWidth="2.5"
      />
      <path
        d="M27 23.5v17a1.2 1.2 0 0 0 1.8 1l13.6-8.5a1.2 1.2 0 0 0 0-2l-13.6-8.5a1.2 1.2 0 0 0-1.8 1z"
        fill={stroke}
      />
      <path
        d="M46.5 22.5a13 13 0 0 1 0 19"
        fill="none"
        stroke={stroke}
        strokeWidth="3"
        strokeLinecap="round"
        opacity="0.9"
      />
      <path
        d="M19.5 22.5a13 13 0 0 0 0 19"
        fill="none"
        stroke={stroke}
        strokeWidth="3"
        strokeLinecap="round"
        opacity="0.55"
      />
    </svg>
  );
}
