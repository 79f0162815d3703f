// The application's mark and name, shown in the header and, pulsing, while the library loads.

export function MathloomLogo({ className = '' }: { className?: string }) {
  return (
    <div className={`mathloom-logo ${className}`.trim()} aria-label="Mathloom">
      <svg width="28" height="28" viewBox="0 0 32 32" aria-hidden="true">
        <rect width="32" height="32" rx="8" fill="#4f46e5" />
        <path d="M22 8H10l7 8-7 8h12" fill="none" stroke="white" strokeWidth="2.6" strokeLinecap="round" strokeLinejoin="round" />
      </svg>
      <span className="mathloom-logo-name">Mathloom</span>
    </div>
  );
}
